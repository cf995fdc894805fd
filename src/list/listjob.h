// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

class CVantrelCore;

// Which reader a rewritten address goes to.
enum class ListSource
{
    Taobao, // ShopListReader: Taobao and Tmall shops, searches, categories, items
    Offer,  // OfferListReader: 1688 shops and offers
};

struct ST_LISTADDRESS
{
    ListSource source;
    QString strAddress;
};

// Turns the address the user gave into the address a reader pages through:
// the fragment dropped, the page and view parameters the user's address
// carried renamed out of the way, a shop's home address turned into its
// listing.
ST_LISTADDRESS RewriteListAddress(const QString& address);

// How a list job ended.
enum ListResult
{
    LIST_DONE,
    // Exactly one item was found, and selected: its download follows at once
    // (unless the core's m_bAutoDownload is off).
    LIST_ONEITEM,
};

// The list job: reads the listing of the address box into the item list.
ListResult GetListFunc(CVantrelCore& core);

// Control states of a running and of an idle list job.
void ListJobBegin(CVantrelCore& core);
void ListJobEnd(CVantrelCore& core);
