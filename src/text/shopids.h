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
