// SPDX-License-Identifier: GPL-3.0-or-later

#include "list/datalisting.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "tests/list/listtestfixture.h"
#include "tests/support/dataservice.h"
#include "tests/support/httpsshops.h"
#include "tests/support/quickpace.h"
#include "text/dataanswers.h"
#include "text/pageforms.h"

namespace
{

const QString kDataHost = QStringLiteral("h5api.m.taobao.com");
const QString kPageCall = QStringLiteral("mtop.taobao.shop.simple.item.fetch");
const QString kShop = QStringLiteral("https://shop123.taobao.com/");

// Page n of a shop that lists 30 items a page, with the total it writes.
QByteArray ItemPage(int page, const QJsonValue& total)
{
    QJsonArray items;
    for (int i = 1; i <= 30; ++i)
    {
        const qint64 id = 700000000000 + page * 100 + i;
        items.append(
            QJsonObject{{QStringLiteral("itemId"), id},
                        {QStringLiteral("title"), QStringLiteral("宝贝%1").arg(id)},
                        {QStringLiteral("itemUrl"),
                         QStringLiteral("https://item.taobao.com/item.htm?id=%1").arg(id)}});
    }
    return DataServiceStandIn::Success(
        kPageCall, QStringLiteral("1.0"),
        QJsonDocument(
            QJsonObject{{QStringLiteral("totalCnt"), total}, {QStringLiteral("data"), items}})
            .toJson(QJsonDocument::Compact));
}

// A shop's listing through its data calls, read by itself.
class DataListingTest : public ListTest
{
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        ASSERT_TRUE(m_https.Error().isEmpty()) << m_https.Error().toStdString();
        m_core.m_nListState = JOB_RUNNING;
    }

    // Serves pages 1 to lastPage with the total; the pages after it are
    // empty, or refused with refusal.
    void ServePages(int lastPage, const QJsonValue& total, const QByteArray& refusal = {})
    {
        m_service.Serve(kPageCall, QStringLiteral("1.0"),
                        [=](const QJsonObject& data)
                        {
                            const int page = data.value(u"page").toInt();
                            if (page <= lastPage)
                                return ItemPage(page, total);
                            if (!refusal.isEmpty())
                                return refusal;
                            return DataServiceStandIn::Success(kPageCall, QStringLiteral("1.0"),
                                                               R"({"data":[]})");
                        });
    }

    ST_LISTREAD Read(int mostPages = 2000)
    {
        ST_DATALISTING listing;
        listing.callOf = [](int page)
        {
            return ST_DATACALL{kDataHost, kPageCall, QStringLiteral("1.0"),
                               QStringLiteral(R"({"page":%1})").arg(page).toUtf8(), kShop};
        };
        listing.readPage = [](QByteArrayView answer) { return ReadShopItemList(answer); };
        listing.nMostPages = mostPages;
        return ReadDataListing(m_core, CPageForms(true), kShop, listing);
    }

    CQuickPace m_pace;
    HttpsShops m_https{m_dir.path(), {kDataHost}};
    DataServiceStandIn m_service{m_https.Server(), kDataHost};
};

// A total that is a lower bound, or no count at all, does not end the
// listing: it is read until a page brings nothing.
TEST_F(DataListingTest, ATotalThatIsNoExactCountDoesNotEndTheListing)
{
    for (const QJsonValue& total :
         {QJsonValue(QStringLiteral("9.9亿+")), QJsonValue(QStringLiteral("1万+")),
          QJsonValue(QStringLiteral("很多"))})
    {
        SCOPED_TRACE(total.toString().toStdString());
        FreeListRecords(m_core.m_itemList);
        ServePages(3, total);
        EXPECT_TRUE(Read().bWhole);
        EXPECT_EQ(m_core.m_itemList.Count(), 90);
    }
    // An exact count still ends it once reached.
    FreeListRecords(m_core.m_itemList);
    const int callsBefore = m_service.Calls();
    ServePages(3, 60);
    EXPECT_TRUE(Read().bWhole);
    EXPECT_EQ(m_core.m_itemList.Count(), 60);
    EXPECT_EQ(m_service.Calls() - callsBefore, 2);
}

// A listing that goes on beyond the most pages, or whose later page is
// refused, is cut short: the items read stay, and the reason names where.
TEST_F(DataListingTest, AListingCutShortKeepsItsItemsAndSaysWhy)
{
    ServePages(5, QStringLiteral("1万+"));
    const ST_LISTREAD capped = Read(3);
    EXPECT_FALSE(capped.bWhole);
    EXPECT_EQ(capped.strReason, QStringLiteral("已读到3页的上限"));
    EXPECT_EQ(m_core.m_itemList.Count(), 90);

    FreeListRecords(m_core.m_itemList);
    ServePages(2, 100,
               R"({"api":"mtop.taobao.shop.simple.item.fetch","v":"1.0",)"
               R"("ret":["FAIL_BIZ_SHOP_CLOSED::店铺已关闭"],"data":{}})");
    const ST_LISTREAD refused = Read();
    EXPECT_FALSE(refused.bWhole);
    EXPECT_EQ(refused.strReason, QStringLiteral("第3页无法获取：FAIL_BIZ_SHOP_CLOSED::店铺已关闭"));
    EXPECT_EQ(m_core.m_itemList.Count(), 60);
    EXPECT_TRUE(m_port.Messages().isEmpty());
}

} // namespace
