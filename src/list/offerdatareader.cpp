// SPDX-License-Identifier: GPL-3.0-or-later

#include "list/offerdatareader.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "list/datalisting.h"
#include "text/dataanswers.h"

namespace
{

const QString kDataHost = QStringLiteral("h5api.m.1688.com");
const QString kModuleCall = QStringLiteral("mtop.alibaba.alisite.cbu.server.ModuleAsyncService");
// Goes out as count with each page number, so a page's offers depend on it: at 30, pageNum 2
// stands for offers 31 to 60.
constexpr int kPageSize = 30;

// The call's data: the module's key, and its parameters as JSON text of
// their own.
QByteArray PageData(const QString& memberId, int page)
{
    const QJsonObject appData{{QStringLiteral("sortType"), QStringLiteral("wangpu_score")},
                              {QStringLiteral("pageNum"), page},
                              {QStringLiteral("count"), kPageSize}};
    const QJsonObject params{{QStringLiteral("memberId"), memberId},
                             {QStringLiteral("appdata"), appData}};
    // The inner object is serialized first and then stored as a string, so its quotes arrive
    // escaped: "params":"{\"appdata\":{...},\"memberId\":...}". Only appdata stays a nested
    // object; inserting params directly would change the type of the field.
    const QJsonObject data{
        {QStringLiteral("componentKey"), QStringLiteral("Wp_pc_common_offerlist")},
        {QStringLiteral("params"),
         QString::fromUtf8(QJsonDocument(params).toJson(QJsonDocument::Compact))}};
    return QJsonDocument(data).toJson(QJsonDocument::Compact);
}

} // namespace

ST_LISTREAD OfferDataReader(CVantrelCore& core, const CPageForms& forms, const QString& memberId,
                            const QString& shopAddress)
{
    ST_DATALISTING listing;
    // Borrows memberId and shopAddress by reference, so the listing must not be used after this
    // function returns.
    listing.callOf = [&](int page)
    {
        ST_DATACALL call{kDataHost, kModuleCall, QStringLiteral("1.0"), PageData(memberId, page),
                         shopAddress};
        // Set by name, since the initializer above fills only the leading members; ShopDataReader
        // leaves it at its default.
        call.bPost = true;
        return call;
    };
    listing.readPage = [](QByteArrayView answer) { return ReadOfferList(answer); };
    return ReadDataListing(core, forms, shopAddress, listing);
}
