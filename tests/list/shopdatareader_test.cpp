// SPDX-License-Identifier: GPL-3.0-or-later

#include "list/shopdatareader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include "net/cookiestore.h"
#include "net/urlsource.h"
#include "tests/list/listtestfixture.h"
#include "tests/support/dataservice.h"
#include "tests/support/httpsshops.h"
#include "tests/support/quickpace.h"

namespace
{

const QString kDataHost = QStringLiteral("h5api.m.taobao.com");
const QString kFirstPageCall = QStringLiteral("mtop.taobao.shop.simple.fetch");
const QString kPageCall = QStringLiteral("mtop.taobao.shop.simple.item.fetch");
const std::string kShopPage = "https://shop123.taobao.com/?search=y&viewType=grid&pageNum=1";

// The first page of the real shop of 55 items, as the shop call answers it:
// 30 items, the shop's count beside them, and what else the answer holds.
QByteArray FirstPage(const QJsonObject& more = {})
{
    QJsonArray items;
    for (int i = 1; i <= 30; ++i)
        items.append(QJsonObject{
            {QStringLiteral("itemId"), qint64(700000000000 + i)},
            {QStringLiteral("title"), QStringLiteral("宝贝%1").arg(i)},
            {QStringLiteral("itemUrl"),
             QStringLiteral("https://item.taobao.com/item.htm?id=%1").arg(700000000000 + i)},
            {QStringLiteral("image"), QStringLiteral("https://gw.alicdn.com/%1.jpg").arg(i)},
            {QStringLiteral("vagueSold365"), QStringLiteral("%1+").arg(i)}});
    QJsonObject data = more;
    data.insert(u"itemInfoDTO", QJsonObject{{QStringLiteral("totalCnt"), 55},
                                            {QStringLiteral("data"), items},
                                            {QStringLiteral("page"), 1}});
    return DataServiceStandIn::Success(kFirstPageCall, QStringLiteral("1.0"),
                                       QJsonDocument(data).toJson(QJsonDocument::Compact));
}

// A shop of today: its page lists nothing and names the shop and its seller;
// the items come from the data service, which wants a login.
class ShopDataReaderTest : public ListTest
{
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        ASSERT_TRUE(m_https.Error().isEmpty()) << m_https.Error().toStdString();
        m_core.m_bTodayPages = true;
        m_https.Server().Route(
            kShopPage,
            TestHttpServer::Body("<html><head><meta name=\"microscope-data\" content=\"pageId=9;"
                                 "siteId=2;shopId=57301;userid=3965497462;\"></head>"
                                 "<body><div id=\"root\"></div></body></html>",
                                 "text/html; charset=utf-8"));
        m_service.Serve(
            kFirstPageCall, QStringLiteral("1.0"), [](const QJsonObject&) { return FirstPage(); },
            true);
        m_service.Serve(
            kPageCall, QStringLiteral("1.0"),
            [](const QJsonObject& data)
            {
                if (data.value(u"page").toInt() == 2)
                    return ReadRealPage(QStringLiteral("taobao-shoplist-2024-1.json"));
                return DataServiceStandIn::Success(kPageCall, QStringLiteral("1.0"),
                                                   R"({"totalCnt":55,"data":[]})");
            },
            true);
    }

    void LogIn()
    {
        SharedCookieStore()->Add("Set-Cookie: cookie2=session; Domain=.taobao.com; Path=/");
    }

    CQuickPace m_pace;
    HttpsShops m_https{m_dir.path(), {kDataHost}};
    DataServiceStandIn m_service{m_https.Server(), kDataHost};
};

TEST_F(ShopDataReaderTest, AShopOfTodayIsListedWholeThroughItsDataCalls)
{
    LogIn();
    RunListJob(QStringLiteral("https://shop123.taobao.com/"));

    ASSERT_EQ(m_core.m_itemList.Count(), 54);
    EXPECT_EQ(m_core.m_itemList.At(0).strTitle, QStringLiteral("宝贝1"));
    EXPECT_EQ(m_core.m_itemList.At(0).strUrl,
              QStringLiteral("https://item.taobao.com/item.htm?id=700000000001"));
    EXPECT_EQ(m_core.m_itemList.At(30).strUrl,
              QStringLiteral("https://item.taobao.com/item.htm?id=669634740547"));
    EXPECT_EQ(m_core.m_itemList.At(30).nSales, 60);
    EXPECT_EQ(m_port.ControlText(IDC_STATE1), QStringLiteral("获取相册列表完成，共54个"));
    EXPECT_TRUE(m_port.Messages().isEmpty());
    // Page 1 through the shop call, then pages 2 and 3; the third brought
    // nothing, and the reading ended.
    const std::vector<QByteArray> calls = m_service.CallData();
    ASSERT_EQ(calls.size(), 3u);
    const QJsonObject second = QJsonDocument::fromJson(calls[1]).object();
    EXPECT_EQ(second.value(u"page").toInt(), 2);
    EXPECT_EQ(second.value(u"shopId").toString(), QStringLiteral("57301"));
    EXPECT_EQ(second.value(u"sellerId").toString(), QStringLiteral("3965497462"));
    EXPECT_EQ(m_port.TextHistory(IDC_STATE2).filter(QStringLiteral("正在读取第")).size(), 3);
    // The pages read are no longer told once the list has ended.
    EXPECT_EQ(m_port.ControlText(IDC_STATE2), QString());
}

// A shop of today is named by the seller's nickname its page gives, as the
// older pages are; else by the shop's name its data answer gives, else by its
// page's title: the same folder at every run. A time names it only where
// nothing does.
TEST_F(ShopDataReaderTest, AShopOfTodayIsNamedByItsShopsName)
{
    LogIn();
    const QString ids = QStringLiteral("<meta name=\"microscope-data\" content=\"pageId=9;"
                                       "siteId=2;shopId=57301;userid=3965497462;\">");
    const QString nick =
        QStringLiteral("<script>var s = {nickName:'%E5%B0%8F%E5%BA%97',};</script>");
    const auto shopName = [](const char* holder, const QString& name)
    {
        return QJsonObject{
            {QString::fromLatin1(holder), QJsonObject{{QStringLiteral("shopName"), name}}}};
    };
    const struct
    {
        QString head;
        QJsonObject answer;
        QString folder; // empty: a time
    } cases[] = {
        {QStringLiteral("<title>别名-淘宝网</title>") + nick,
         shopName("signInfoDTO", QStringLiteral("九号店")), QStringLiteral("小店/")},
        {QStringLiteral("<title>别名-淘宝网</title>"),
         shopName("signInfoDTO", QStringLiteral("九号店")), QStringLiteral("九号店/")},
        {QString(), shopName("shopInfo", QStringLiteral("七号店")), QStringLiteral("七号店/")},
        {QStringLiteral("<title>八号店-淘宝网</title>"), {}, QStringLiteral("八号店/")},
        {QStringLiteral("<title>首页-六号店-tmall.com天猫</title>"),
         {},
         QStringLiteral("首页-六号店/")},
        {QStringLiteral("<title>店铺</title>") + nick, {}, QStringLiteral("小店/")},
        {QStringLiteral("<title>店铺</title>"), {}, QString()},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.head.toStdString());
        m_https.Server().Route(kShopPage,
                               TestHttpServer::Body((QStringLiteral("<html><head>") + c.head + ids +
                                                     QStringLiteral("</head><body></body></html>"))
                                                        .toStdString(),
                                                    "text/html; charset=utf-8"));
        const QJsonObject answer = c.answer;
        m_service.Serve(
            kFirstPageCall, QStringLiteral("1.0"),
            [answer](const QJsonObject&) { return FirstPage(answer); }, true);
        RunListJob(QStringLiteral("https://shop123.taobao.com/"));
        EXPECT_EQ(m_core.m_itemList.Count(), 54);
        if (c.folder.isEmpty())
            EXPECT_TRUE(m_core.m_strShopDir.Get().contains(
                QRegularExpression(QStringLiteral("^20[0-9]{12}/$"))))
                << m_core.m_strShopDir.Get().toStdString();
        else
            EXPECT_EQ(m_core.m_strShopDir.Get(), c.folder);
    }
}

// Without a login the service refuses, and the user is told to log in; the
// status line says so once the job has ended.
TEST_F(ShopDataReaderTest, AShopWithoutALoginSaysSo)
{
    RunListJob(QStringLiteral("https://shop123.taobao.com/"));
    EXPECT_EQ(m_core.m_itemList.Count(), 0);
    EXPECT_EQ(m_port.Messages(), QStringList{QStringLiteral("需要登录")});
    EXPECT_EQ(m_port.ControlText(IDC_STATE1), QStringLiteral("获取相册列表失败：需要登录"));
    EXPECT_EQ(m_port.ControlText(IDC_STATE2), QString());
}

// A throttled page waits its cool-down, told on the status line, and the
// reading goes on; a check stops it and names the page to pass.
TEST_F(ShopDataReaderTest, AThrottledShopWaitsAndACheckedOneIsTold)
{
    LogIn();
    m_service.ThrottleNext(1);
    RunListJob(QStringLiteral("https://shop123.taobao.com/"));
    EXPECT_EQ(m_core.m_itemList.Count(), 54);
    EXPECT_TRUE(m_port.TextHistory(IDC_STATE2).contains(QStringLiteral("访问过于频繁，1秒后继续")));

    const QString check = QStringLiteral("https://h5api.m.taobao.com/_____tmd_____/punish?x=1");
    m_service.CheckNext(check);
    RunListJob(QStringLiteral("https://shop123.taobao.com/"));
    EXPECT_EQ(m_core.m_itemList.Count(), 0);
    EXPECT_EQ(m_port.Messages(), QStringList{QStringLiteral("需要验证，请在登录窗口中打开该页面")});
    EXPECT_EQ(m_port.ControlText(IDC_STATE2), check);
}

// A check the data service asks for slows its host, and the status line
// tells the slower pace before it names the check's page.
TEST_F(ShopDataReaderTest, ACheckSlowsTheDataHostAndSaysSo)
{
    LogIn();
    ST_PACE pace = QuickPaceValues();
    pace.gap = std::chrono::milliseconds(100);
    SetHostPace(pace);
    const QString check = QStringLiteral("https://h5api.m.taobao.com/_____tmd_____/punish?x=1");
    m_service.CheckNext(check);
    RunListJob(QStringLiteral("https://shop123.taobao.com/"));
    EXPECT_EQ(SharedHostPacing()->GapOf(kDataHost), std::chrono::milliseconds(200));
    EXPECT_EQ(SharedHostPacing()->GapOf(QStringLiteral("shop123.taobao.com")),
              std::chrono::milliseconds(100));
    const QStringList told = m_port.TextHistory(IDC_STATE2);
    const qsizetype slower = told.indexOf(QStringLiteral("已放慢访问速度：每1秒一次"));
    EXPECT_GE(slower, 0) << told.join(u'|').toStdString();
    EXPECT_EQ(told.lastIndexOf(QStringLiteral("已放慢访问速度：每1秒一次")), slower);
    EXPECT_GT(told.indexOf(check), slower);
    EXPECT_EQ(m_port.ControlText(IDC_STATE2), check);
}

// A site that keeps refusing as too many is given up on after its longest
// cooling, and the user is told to try again later.
TEST_F(ShopDataReaderTest, AShopThrottledForeverIsGivenUpOn)
{
    LogIn();
    ST_PACE pace = QuickPaceValues();
    pace.longestCooling = std::chrono::seconds(1);
    SetHostPace(pace);
    m_service.ThrottleNext(100);
    RunListJob(QStringLiteral("https://shop123.taobao.com/"));
    EXPECT_EQ(m_core.m_itemList.Count(), 0);
    EXPECT_EQ(m_port.Messages(), QStringList{QStringLiteral("网站持续限制访问，请稍后再试")});
    EXPECT_EQ(m_port.ControlText(IDC_STATE1),
              QStringLiteral("获取相册列表失败：网站持续限制访问，请稍后再试"));
}

// In the window, a login or a check opens the login window; once the user
// has logged in or passed the check there and closed it, the reading goes on
// from the call that met it. A user who closes it without passing the check
// is told so once the call meets it again.
TEST_F(ShopDataReaderTest, ALoginOrACheckPassedInTheLoginWindowLetsTheReadingGoOn)
{
    m_port.OnLoginWindow([this](const QString&) { LogIn(); });
    RunListJob(QStringLiteral("https://shop123.taobao.com/"));
    EXPECT_EQ(m_core.m_itemList.Count(), 54);
    EXPECT_TRUE(m_port.Messages().isEmpty()) << m_port.Messages().join(u' ').toStdString();
    using Window = std::pair<QString, QString>;
    EXPECT_EQ(m_port.LoginWindows(),
              (QList<Window>{{QStringLiteral("https://login.taobao.com/member/login.jhtml"),
                              QStringLiteral("需要登录：登录成功后关闭此窗口")}}));

    // The check's page sets its cookie in the browser, which the program's
    // store shares.
    const QString check = QStringLiteral("https://h5api.m.taobao.com/_____tmd_____/punish?x=1");
    m_service.CheckNext(check);
    m_port.OnLoginWindow(
        [](const QString& address)
        {
            CUrlSource browser;
            browser.Fetch(ST_HTTPREQUEST(address, QString(), 20000), 0);
        });
    RunListJob(QStringLiteral("https://shop123.taobao.com/"));
    EXPECT_EQ(m_core.m_itemList.Count(), 54);
    EXPECT_TRUE(m_port.Messages().isEmpty()) << m_port.Messages().join(u' ').toStdString();
    EXPECT_EQ(m_port.LoginWindows().size(), 2);
    EXPECT_EQ(m_port.LoginWindows().back(),
              Window(check, QStringLiteral("请完成验证后关闭此窗口")));

    m_service.CheckNext(check + QStringLiteral("2"));
    SharedCookieStore()->Add("Set-Cookie: x5sec=; Domain=.taobao.com; Path=/; Max-Age=0");
    m_port.OnLoginWindow([](const QString&) {});
    RunListJob(QStringLiteral("https://shop123.taobao.com/"));
    EXPECT_EQ(m_core.m_itemList.Count(), 0);
    EXPECT_EQ(m_port.LoginWindows().size(), 3);
    EXPECT_EQ(m_port.Messages(), QStringList{QStringLiteral("验证未通过")});
}

// A check on a data call, named by the answer or met where the call was sent
// on to a punish page, opens the login window on its page. Once the user has
// passed it there, the call is made once more and the reading goes on; a
// check met again on that call stops the reading with "验证未通过".
TEST_F(ShopDataReaderTest, ACheckIsMetOnceAgainAfterTheLoginWindowAtMost)
{
    LogIn();
    const QString named = QStringLiteral("https://h5api.m.taobao.com/_____tmd_____/punish?x=1");
    const QString punish = QStringLiteral("https://punish.taobao.com/punish?x5secdata=c");
    const struct
    {
        const char* label;
        QString check;
        bool bSentOn;
        bool bPassed;
    } cases[] = {
        {"named by the answer, passed", named, false, true},
        {"named by the answer, not passed", named, false, false},
        {"sent on to the punish page, passed", punish, true, true},
        {"sent on to the punish page, not passed", punish, true, false},
    };
    // The first page's call: the page number first of its data's own.
    const QByteArray firstPage = R"("page":1,)";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        SharedCookieStore()->Add("Set-Cookie: x5sec=; Domain=.taobao.com; Path=/; Max-Age=0");
        if (c.bSentOn)
            m_service.SendNextToCheck(c.check);
        else
            m_service.CheckNext(c.check);
        // Passing the check in the browser leaves its cookie in the shared
        // store.
        m_port.OnLoginWindow(
            [&c](const QString&)
            {
                if (c.bPassed)
                    SharedCookieStore()->Add(
                        "Set-Cookie: x5sec=passed; Domain=.taobao.com; Path=/");
            });
        const qsizetype windows = m_port.LoginWindows().size();
        const qsizetype messages = m_port.Messages().size();
        const int calls = m_service.SignedCallsWith(firstPage);
        RunListJob(QStringLiteral("https://shop123.taobao.com/"));
        ASSERT_EQ(m_port.LoginWindows().size(), windows + 1);
        EXPECT_EQ(m_port.LoginWindows().back().first, c.check);
        EXPECT_EQ(m_service.SignedCallsWith(firstPage) - calls, 2);
        EXPECT_EQ(m_core.m_itemList.Count(), c.bPassed ? 54 : 0);
        EXPECT_EQ(m_port.Messages().mid(messages),
                  c.bPassed ? QStringList() : QStringList{QStringLiteral("验证未通过")});
        if (!c.bPassed)
        {
            EXPECT_EQ(m_port.ControlText(IDC_STATE1),
                      QStringLiteral("获取相册列表失败：验证未通过"));
        }
    }
}

} // namespace
