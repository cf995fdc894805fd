// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include "list/listread.h"

class CPageForms;
class CVantrelCore;

// Reads a Taobao or Tmall listing page by page (or a single item page) into
// the item list, with the shop's folder names, in the forms of the job's
// mode. Cut short, after telling the user, where a page could not be read:
// it could not be fetched, the shop answered with its login or verification
// page instead (today's mode only), or its data calls were refused.
ST_LISTREAD ShopListReader(const QString& address, CVantrelCore& core, const CPageForms& forms);
