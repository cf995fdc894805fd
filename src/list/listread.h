// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// How a listing reader's reading ended: at the listing's end (it may have
// listed nothing), or cut short at a page it could not read, for a reason
// the user was told; what it listed before that page stays listed.
struct ST_LISTREAD
{
    bool bWhole = true;
    QString strReason; // why it was cut short, as the status line tells it
};

inline ST_LISTREAD ListCut(QString reason)
{
    return {false, std::move(reason)};
}
