// SPDX-License-Identifier: GPL-3.0-or-later

#include "list/offerlistreader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "net/cookiestore.h"
#include "tests/list/listtestfixture.h"
#include "tests/support/dataservice.h"
#include "tests/support/httpsshops.h"
#include "tests/support/quickpace.h"
#include "text/pageforms.h"

namespace
{

const QString kDataHost = QStringLiteral("h5api.m.1688.com");
const QString kModuleCall = QStringLiteral("mtop.alibaba.alisite.cbu.server.ModuleAsyncService");
const QString kAddress = QStringLiteral("https://shop8.1688.com/page/offerlist.htm?");
const std::string kModuleKey =
    "https://h5api.m.1688.com/h5/mtop.alibaba.alisite.cbu.server.moduleasyncservice/1.0/";

// A page of the module's offer list: offers first to last, the shop's count
// beside them; the content as an object, or as JSON text of its own.
QByteArray OfferPage(int first, int last, int total, bool bContentAsText)
{
    QJsonArray offers;
    for (int n = first; n <= last; ++n)
        offers.append(
            QJsonObject{{QStringLiteral("id"), qint64(800000000000 + n)},
                        {QStringLiteral("subject"), QStringLiteral("货品%1").arg(n)},
                        {QStringLiteral("offerImages"),
                         QJsonArray{QJsonObject{{QStringLiteral("imageURI"),
                                                 QStringLiteral("img/ibank/%1.jpg").arg(n)}}}}});
    const QJsonObject content{{QStringLiteral("offerList"), offers},
                              {QStringLiteral("offerCount"), total}};
    const QJsonValue given =
        bContentAsText
            ? QJsonValue(QString::fromUtf8(QJsonDocument(content).toJson(QJsonDocument::Compact)))
            : QJsonValue(content);
    return DataServiceStandIn::Success(
        kModuleCall, QStringLiteral("1.0"),
        QJsonDocument(QJsonObject{{QStringLiteral("content"), given}})
            .toJson(QJsonDocument::Compact));
}

// A 1688 shop of today: its page lists no offers and names the shop's member
// id in the address of its page data; the offers come from the module
// service, which wants a login.
class OfferDataReaderTest : public ListTest
{
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        ASSERT_TRUE(m_https.Error().isEmpty()) << m_https.Error().toStdString();
        m_core.m_bTodayPages = true;
        m_https.Server().Route(
            kAddress.toStdString() + "&showType=window&pageNum=1",
            TestHttpServer::Body(
                "<html><script>window.shopPageDataApi = 'https://wp.m.1688.com/pc/render/"
                "unifiedRenderData?sellerMemberId=b2b-2201234567a1b2c&pagePath=offerlist.htm';"
                "var d={\"companyName\":\"某公司\"};</script><div id=\"root\"></div></html>",
                "text/html; charset=utf-8"));
        m_service.Serve(
            kModuleCall, QStringLiteral("1.0"),
            [](const QJsonObject& data)
            {
                const QJsonObject params =
                    QJsonDocument::fromJson(data.value(u"params").toString().toUtf8()).object();
                return params.value(u"appdata").toObject().value(u"pageNum").toInt() == 1
                           ? OfferPage(1, 30, 35, false)
                           : OfferPage(31, 35, 35, true);
            },
            true);
    }

    static void LogIn()
    {
        SharedCookieStore()->Add("Set-Cookie: cookie2=session; Domain=.1688.com; Path=/");
    }

    CQuickPace m_pace;
    HttpsShops m_https{m_dir.path(), {kDataHost}};
    DataServiceStandIn m_service{m_https.Server(), kDataHost};
};

// The shop's offers come page after page from the module service, whose
// calls carry their signed data in a form body; each offer is listed with
// its address and picture.
TEST_F(OfferDataReaderTest, AShopOfTodayIsListedWholeThroughItsModuleService)
{
    LogIn();
    EXPECT_TRUE(OfferListReader(m_core, kAddress, CPageForms(true)).bWhole);

    ASSERT_EQ(m_core.m_itemList.Count(), 35);
    EXPECT_EQ(m_core.m_itemList.At(0).strTitle, QStringLiteral("货品1"));
    EXPECT_EQ(m_core.m_itemList.At(0).strUrl,
              QStringLiteral("https://detail.1688.com/offer/800000000001.html"));
    EXPECT_EQ(m_core.m_itemList.At(0).strPicUrl,
              QStringLiteral("https://cbu01.alicdn.com/img/ibank/1.jpg"));
    EXPECT_EQ(m_core.m_itemList.At(34).strUrl,
              QStringLiteral("https://detail.1688.com/offer/800000000035.html"));
    EXPECT_EQ(m_core.m_strShopDir.Get(), QStringLiteral("某公司"));
    EXPECT_TRUE(m_port.Messages().isEmpty());

    const std::vector<QByteArray> calls = m_service.CallData();
    ASSERT_EQ(calls.size(), 2u);
    const QJsonObject second = QJsonDocument::fromJson(calls[1]).object();
    EXPECT_EQ(second.value(u"componentKey").toString(), QStringLiteral("Wp_pc_common_offerlist"));
    const QJsonObject params =
        QJsonDocument::fromJson(second.value(u"params").toString().toUtf8()).object();
    EXPECT_EQ(params.value(u"memberId").toString(), QStringLiteral("b2b-2201234567a1b2c"));
    EXPECT_EQ(params.value(u"appdata").toObject().value(u"pageNum").toInt(), 2);
    EXPECT_EQ(params.value(u"appdata").toObject().value(u"count").toInt(), 30);
    const httplib::Request last = m_https.Server().LastRequest(kModuleKey);
    EXPECT_EQ(last.method, "POST");
    EXPECT_EQ(last.target.find("data="), std::string::npos) << last.target;
    EXPECT_EQ(last.get_header_value("Content-Type"), "application/x-www-form-urlencoded");
}

// Without a login the login window opens at 1688's sign-in page; once the
// user has logged in there, the listing goes on.
TEST_F(OfferDataReaderTest, ALoginInTheLoginWindowLetsTheListingGoOn)
{
    m_port.OnLoginWindow([](const QString&) { LogIn(); });
    EXPECT_TRUE(OfferListReader(m_core, kAddress, CPageForms(true)).bWhole);
    EXPECT_EQ(m_core.m_itemList.Count(), 35);
    ASSERT_EQ(m_port.LoginWindows().size(), 1);
    EXPECT_EQ(m_port.LoginWindows().front().first,
              QStringLiteral("https://login.1688.com/member/signin.htm"));
}

// The module service answers the offer list with its risk-control reply,
// as captured, its check page blanked: the user is told of the check on the
// shop's own page. In the window the login window opens that page, the call
// is made once more, and a check met again stops the listing with
// "验证未通过".
TEST_F(OfferDataReaderTest, TheModuleServicesCheckOpensTheShopsOwnPage)
{
    LogIn();
    QByteArray reply;
    for (const QJsonValue& example :
         QJsonDocument::fromJson(ReadRealPage(QStringLiteral("1688-module-check-2026-1.json")))
             .object()
             .value(u"examples")
             .toArray())
    {
        if (example.toObject().value(u"name").toString() == u"shop_offer_list")
            reply = QJsonDocument(example.toObject().value(u"response").toObject())
                        .toJson(QJsonDocument::Compact);
    }
    ASSERT_TRUE(reply.contains("FAIL_SYS_USER_VALIDATE"));
    m_service.Serve(kModuleCall, QStringLiteral("1.0"),
                    [&reply](const QJsonObject&) { return reply; });

    EXPECT_FALSE(OfferListReader(m_core, kAddress, CPageForms(true)).bWhole);
    EXPECT_EQ(m_port.Messages(), QStringList{QStringLiteral("需要验证，请在登录窗口中打开该页面")});
    EXPECT_EQ(m_core.m_strCheckAddress.Get(), kAddress);

    m_port.OnLoginWindow([](const QString&) {});
    const qsizetype windows = m_port.LoginWindows().size();
    const int calls = m_service.SignedCalls();
    EXPECT_FALSE(OfferListReader(m_core, kAddress, CPageForms(true)).bWhole);
    ASSERT_EQ(m_port.LoginWindows().size(), windows + 1);
    EXPECT_EQ(m_port.LoginWindows().back().first, kAddress);
    EXPECT_EQ(m_service.SignedCalls() - calls, 2);
    EXPECT_EQ(m_port.Messages().last(), QStringLiteral("验证未通过"));
    EXPECT_EQ(m_core.m_itemList.Count(), 0);
}

} // namespace
