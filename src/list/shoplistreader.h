// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

class CPageForms;
class CVantrelCore;

// Reads a Taobao or Tmall listing page by page (or a single item page) into
// the item list, with the shop's folder names, in the forms of the job's
// mode. False when the user has been told why nothing could be read: the
// first page could not be fetched, or the shop answered with its login or
// verification page instead (today's mode only).
bool ShopListReader(const QString& address, CVantrelCore& core, const CPageForms& forms);
