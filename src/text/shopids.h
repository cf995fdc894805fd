// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// The numbers a shop's data calls name it by: the shop's own number and its
// seller's (the seller is the shop's "userId" in its pages).
struct ST_SHOPIDS
{
    QString strShopId;
    QString strSellerId;

    bool IsComplete() const { return !strShopId.isEmpty() && !strSellerId.isEmpty(); }
};

// The shop's numbers as its page names them: in the page's microscope-data
// meta ("shopId=…;userid=…"), its script objects ("shopId":"…",
// "sellerId":…, userId:'…'), its search form, or, for the shop number, the
// "shopNNN." host of the page's address.
ST_SHOPIDS FindShopIds(const QString& page, const QString& pageAddress);

// The member id a 1688 shop's data calls name it by ("b2b-" and the seller's
// number and letters), as its page names it: in the address of its page data
// ("sellerMemberId=…"), or a script object's memberId or adminMemberId.
// Empty where the page names none.
QString FindMemberId(const QString& page);
