// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include "list/listread.h"

class CPageForms;
class CVantrelCore;

// Reads a 1688 shop's offer listing page by page (or a single offer page,
// whose text it keeps for the download job) into the item list, with the
// company name as the shop folder, in the forms of the job's mode. Cut short,
// after telling the user, where a page could not be read: it could not be
// fetched, the shop answered with its login or verification page instead
// (today's mode only), or its data calls were refused.
ST_LISTREAD OfferListReader(CVantrelCore& core, const QString& address, const CPageForms& forms);
