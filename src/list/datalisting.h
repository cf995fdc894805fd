// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>

#include <QByteArrayView>
#include <QString>

#include "list/listread.h"
#include "net/dataclient.h"

class CPageForms;
class CVantrelCore;
struct ST_ITEMLISTPAGE;

// What a shop's listing through its data calls needs to know of its site:
// the call that gives page N (from 1), and how its answer is read.
struct ST_DATALISTING
{
    std::function<ST_DATACALL(int page)> callOf;
    std::function<ST_ITEMLISTPAGE(QByteArrayView answer)> readPage;
    // A page holds at most 100 items: far more pages than any shop has. A
    // listing that goes on beyond them is cut short there.
    int nMostPages = 2000;
};

// Lists a shop's items page after page through its data calls, as the
// shop's own page does today, until the shop's count is reached or a page
// brings nothing new (a count written as a lower bound, or one that cannot
// be read, does not end it); each item (by its number) is listed once, and the
// status line counts the pages. Where the shop's page named no seller, the
// answer's shop name names the shop folder. A login or a check a call meets
// opens the login window where there is one; a refusal is told: "需要登录",
// the check to pass, or the service's own words on the status line and in
// log.err; each cuts the reading short.
ST_LISTREAD ReadDataListing(CVantrelCore& core, const CPageForms& forms, const QString& shopAddress,
                            const ST_DATALISTING& listing);
