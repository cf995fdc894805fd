// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

class CPageForms;
class CVantrelCore;

// Reads a 1688 shop's offer listing page by page (or a single offer page,
// whose text it keeps for the download job) into the item list, with the
// company name as the shop folder, in the forms of the job's mode. False when
// the user has been told why nothing could be read: the first page could not
// be fetched, or the shop answered with its login or verification page
// instead (today's mode only).
bool OfferListReader(CVantrelCore& core, const QString& address, const CPageForms& forms);
