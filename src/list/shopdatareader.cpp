#include "list/shopdatareader.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <QUrlQuery>

#include "core/controlids.h"
#include "core/vantrelcore.h"
#include "list/gridrows.h"
#include "net/dataclient.h"
#include "text/dataanswers.h"
#include "text/pagedump.h"
#include "list/pagereading.h"
#include "text/pageforms.h"
#include "text/shopids.h"

namespace
{

const QString kFirstPageCall = QStringLiteral("mtop.taobao.shop.simple.fetch");
const QString kPageCall = QStringLiteral("mtop.taobao.shop.simple.item.fetch");
// A page holds at most 30 items; far more pages than any shop has end the
// reading in any case.
constexpr int kMaxPages = 2000;

// The data host of a shop: its own site's.
QString DataHost(const QString& shopAddress)
{
    return QUrl(shopAddress).host().endsWith(u"tmall.com") ? QStringLiteral("h5api.m.tmall.com")
                                                           : QStringLiteral("h5api.m.taobao.com");
}

// The keyword and category of a search or category address inside the shop.
struct ST_LISTFILTER
{
    QString strKeyword;
    qint64 nCategory = 0;
};

ST_LISTFILTER FilterOf(const QString& shopAddress)
{
    const QUrl url(shopAddress);
    const QUrlQuery query(url);
    ST_LISTFILTER filter;
    filter.strKeyword = query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded);
    static const QRegularExpression category(QStringLiteral(R"(/category-(\d+))"));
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

// Tells the user what a refused call means; false for every refusal.
bool TellRefusal(CVantrelCore& core, const ST_DATAVERDICT& verdict, const QString& shopAddress)
{
    if (TellDataGate(core, verdict, shopAddress))
        return false;
    core.Port().SetControlText(IDC_STATE2, verdict.strText);
    AppendLogLine(core.m_strAppDir + QStringLiteral("log.err"),
                  QStringLiteral("店铺列表读取失败：%1").arg(verdict.strText));
    return false;
}

} // namespace

bool ShopDataReader(CVantrelCore& core, const CPageForms& forms, const ST_SHOPIDS& ids,
                    const QString& shopAddress)
{
    IWindowPort& port = core.Port();
    CDataClient client(
        &core.m_listCancel, nullptr,
        [&port](int seconds) { port.SetControlText(IDC_STATE2, CoolDownText(seconds)); },
        core.m_strDataAppKey.Get());
    client.SetGatePasser(LoginWindowGate(core, shopAddress));
    const ST_LISTFILTER filter = FilterOf(shopAddress);
    QSet<QString> listed;
    for (int page = 1; page <= kMaxPages && core.m_nListState != LIST_STOP; ++page)
    {
        port.SetControlText(IDC_STATE2, QStringLiteral("正在读取第%1页").arg(page));
        const QString api = page == 1 ? kFirstPageCall : kPageCall;
        const ST_DATAANSWER answer = client.Call({DataHost(shopAddress), api, QStringLiteral("1.0"),
                                                  PageData(ids, filter, page), shopAddress});
        if (core.m_nListState == LIST_STOP)
            return true;
        if (answer.verdict.eVerdict != DataVerdict::Success)
            return TellRefusal(core, answer.verdict, shopAddress);
        const ST_ITEMLISTPAGE items = ReadShopItemList(answer.body);
        // A shop whose page named no seller is named by the shop's name.
        if (core.m_strShopDir.Get().isEmpty() && !items.strShopName.isEmpty())
            core.m_strShopDir.Set(forms.NameText(items.strShopName));
        int added = 0;
        for (const ST_LISTEDITEM& item : items.items)
        {
            const QString key = item.strId.isEmpty() ? item.strUrl : item.strId;
            if (listed.contains(key))
                continue;
            listed.insert(key);
            ST_PERLISTRECORD record;
            record.strTitle = forms.NameText(item.strTitle);
            record.strUrl = item.strUrl;
            record.strPicUrl = item.strPicUrl;
            record.nSales = static_cast<std::int32_t>(std::min<qint64>(item.nSales, INT32_MAX));
            record.nPicCount = -1;
            AddAndShowRecord(core, record);
            ++added;
            if (core.m_nListState == LIST_STOP)
                return true;
        }
        if (added == 0 || (items.nTotal >= 0 && listed.size() >= items.nTotal))
            break;
    }
    return true;
}
