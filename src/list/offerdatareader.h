// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include "list/listread.h"

class CPageForms;
class CVantrelCore;

// Reads a 1688 shop's offers through the shop's module service, as its page
// does today: the offer list module, 30 offers a page, page after page to
// the shop's count, each offer listed once; the member id names the shop.
// Refusals are told as for any shop's data calls, and cut the reading short.
ST_LISTREAD OfferDataReader(CVantrelCore& core, const CPageForms& forms, const QString& memberId,
                            const QString& shopAddress);
