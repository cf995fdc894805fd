// SPDX-License-Identifier: GPL-3.0-or-later

#include "list/shopdatareader.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

#include "list/datalisting.h"
#include "text/dataanswers.h"
#include "text/pageforms.h"
#include "text/shopids.h"

namespace
{

const QString kFirstPageCall = QStringLiteral("mtop.taobao.shop.simple.fetch");
const QString kPageCall = QStringLiteral("mtop.taobao.shop.simple.item.fetch");

// The data host of a shop: its own site's.
QString DataHost(const QString& shopAddress)
{
    // Only the host is compared, so a tmall.com in the path or query does not count. Any other
    // host, even the empty one of an address that does not parse, gets the Taobao data host.
    return QUrl(shopAddress).host().endsWith(u"tmall.com") ? QStringLiteral("h5api.m.tmall.com")
                                                           : QStringLiteral("h5api.m.taobao.com");
}

// The keyword and category of a search or category address inside the shop.
struct ST_LISTFILTER
{
    QString strKeyword;
    // 0 stands for no category and is sent as it is.
    qint64 nCategory = 0;
};

// Both parts are optional: a plain shop address yields an empty keyword and category 0.
ST_LISTFILTER FilterOf(const QString& shopAddress)
{
    const QUrl url(shopAddress);
    const QUrlQuery query(url);
    ST_LISTFILTER filter;
    // Decoded here because the keyword goes into JSON, not back into an address: q=a%20b becomes
    // "a b".
    filter.strKeyword = query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded);
    static const QRegularExpression category(QStringLiteral(R"(/category-(\d+))"));
    // A category in the path wins over the catId parameter: /category-123.htm?catId=9 gives 123. A
    // catId that is not a number converts to 0, the same as none.
    if (const QRegularExpressionMatch match = category.match(url.path()); match.hasMatch())
        filter.nCategory = match.captured(1).toLongLong();
    else if (const QString catId = query.queryItemValue(QStringLiteral("catId")); !catId.isEmpty())
        filter.nCategory = catId.toLongLong();
    return filter;
}

QByteArray PageData(const ST_SHOPIDS& ids, const ST_LISTFILTER& filter, int page)
{
    QJsonObject data;
    data.insert(u"page", page);
    data.insert(u"orderType", QStringLiteral("popular"));
    data.insert(u"sortType", QString());
    data.insert(u"catId", filter.nCategory);
    data.insert(u"keyword", filter.strKeyword);
    data.insert(u"filterType", QString());
    data.insert(u"shopId", ids.strShopId);
    data.insert(u"sellerId", ids.strSellerId);
    return QJsonDocument(data).toJson(QJsonDocument::Compact);
}

} // namespace

ST_LISTREAD ShopDataReader(CVantrelCore& core, const CPageForms& forms, const ST_SHOPIDS& ids,
                           const QString& shopAddress)
{
    // Worked out once, since the address stays the same for all pages; the lambda below borrows it
    // by reference and must not outlive this call.
    const ST_LISTFILTER filter = FilterOf(shopAddress);
    ST_DATALISTING listing;
    listing.callOf = [&](int page)
    {
        // Only the call's name changes after page 1; the data keeps the same ids and filter, so
        // later pages continue the same search.
        return ST_DATACALL{DataHost(shopAddress), page == 1 ? kFirstPageCall : kPageCall,
                           QStringLiteral("1.0"), PageData(ids, filter, page), shopAddress};
    };
    listing.readPage = [](QByteArrayView answer) { return ReadShopItemList(answer); };
    return ReadDataListing(core, forms, shopAddress, listing);
}
