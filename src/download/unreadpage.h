// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

class CDownRun;
struct ST_ITEMTASK;

// A page of an item in which its reader found nothing it reads, asked from
// askedAddress and answered from finalAddress. A shop's login or check page
// stops the job once the user was told: every other item would meet it too.
// Any other page goes to the log file, and the item fails as not understood
// with the reader's message.
void TellUnreadPage(CDownRun& run, ST_ITEMTASK& task, const QString& askedAddress,
                    const QString& finalAddress, const QString& page, const QString& message);
