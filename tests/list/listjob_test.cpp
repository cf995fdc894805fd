// SPDX-License-Identifier: GPL-3.0-or-later

#include "list/listjob.h"

#include <QFile>

#include "core/storedtexts.h"
#include "net/hostpacing.h"
#include "net/netenvironment.h"
#include "tests/list/listtestfixture.h"
#include "tests/support/localsockets.h"
#include "tests/support/httpsshops.h"
#include "text/ciphertext.h"

namespace
{

// Checks how a pasted shop or item address is rewritten, by tables of given and expected text, and
// then runs the whole list job on such addresses. Each job test first registers its pages, then
// calls RunListJob, which fills the address control, starts the job and waits for it, so the
// checks read a finished state. Plain http addresses reach m_server through the proxy variable,
// while HttpsShops answers the https ones. Results are read from the recording port, from m_core
// and from the server's request counts. Port and core live through a whole test, so tests with
// several runs compare only what the latest run added.
TEST(RewriteListAddress, PreparesEveryKindOfAddress)
{
    // The page and view parameters of a given address are renamed, not removed:
    // "pageNum=3&viewType=list" becomes "Xaj1=3&Xaj2=list". The pageNum that is appended later,
    // page after page, is then the only one of that name. Item and offer addresses name one thing
    // and get no listing path; they lose at most their fragment.
    struct Case
    {
        const char* given;
        ListSource source;
        const char* rewritten;
    } cases[] = {
        {"http://shop123.taobao.com/", ListSource::Taobao, "http://shop123.taobao.com/?search=y"},
        {"http://shop123.taobao.com/#anchor", ListSource::Taobao,
         "http://shop123.taobao.com/?search=y"},
        {"http://shop123.taobao.com/search.htm?pageNum=3&viewType=list", ListSource::Taobao,
         "http://shop123.taobao.com/search.htm?Xaj1=3&Xaj2=list"},
        {"http://shop123.taobao.com/category-123.htm", ListSource::Taobao,
         "http://shop123.taobao.com/category-123.htm?"},
        {"http://item.taobao.com/item.htm?id=5", ListSource::Taobao,
         "http://item.taobao.com/item.htm?id=5"},
        {"http://brand.tmall.com/", ListSource::Taobao, "http://brand.tmall.com/?search=y"},
        {"http://shop1.1688.com/", ListSource::Offer, "http://shop1.1688.com/page/offerlist.htm?"},
        {"http://shop1.1688.com/page/offerlist.htm?showType=catalog&pageNum=2", ListSource::Offer,
         "http://shop1.1688.com/page/offerlist.htm?Xaj2=catalog&Xaj1=2"},
        {"http://detail.1688.com/offer/601748658723.html#x", ListSource::Offer,
         "http://detail.1688.com/offer/601748658723.html"},
        {"http://shop1.1688.com/offer", ListSource::Offer, "http://shop1.1688.com/offer"},
    };
    for (const Case& c : cases)
    {
        // The source is checked beside the text, because the two must agree: a Taobao listing path
        // is no use to the reader of 1688 offers, nor the other way round.
        const ST_LISTADDRESS result = RewriteListAddress(QString::fromUtf8(c.given));
        EXPECT_EQ(result.source, c.source) << c.given;
        EXPECT_EQ(result.strAddress, QString::fromUtf8(c.rewritten)) << c.given;
    }
}

// A shop's home address becomes its listing at the shop's own host: cut
// before the "com" that ends the host, then the reader's listing path.
TEST(RewriteListAddress, HomeAddressKeepsItsWholeHost)
{
    struct Case
    {
        const char* given;
        ListSource source;
        const char* rewritten;
    } cases[] = {
        // No "com" before the one that ends the host: cut exactly where the
        // first "com" of the address stands.
        {"http://abc.1688.com/", ListSource::Offer, "http://abc.1688.com/page/offerlist.htm?"},
        {"http://abc.1688.com/?spm=a2615", ListSource::Offer,
         "http://abc.1688.com/page/offerlist.htm?"},
        {"abc.1688.com/", ListSource::Offer, "abc.1688.com/page/offerlist.htm?"},
        {"http://shop123.taobao.com/shop/view_shop.htm?spm=a1z10", ListSource::Taobao,
         "http://shop123.taobao.com/?search=y"},
        {"http://shop123.taobao.com", ListSource::Taobao, "http://shop123.taobao.com/?search=y"},
        {"shop123.taobao.com/", ListSource::Taobao, "shop123.taobao.com/?search=y"},
        {"https://shop123.taobao.com/", ListSource::Taobao, "https://shop123.taobao.com/?search=y"},
        {"http://shop123.taobao.com:8080/", ListSource::Taobao,
         "http://shop123.taobao.com/?search=y"},
        {"http://abc.1688.com:8080/", ListSource::Taobao, "http://abc.1688.com/?search=y"},
        // A host that does not end in ".com" is cut at the first "com" as well.
        {"http://shop123.tmall.hk/", ListSource::Taobao, "http://shop123.tmall.hk/com/?search=y"},
        // A shop name holding "com" stays whole.
        {"http://comfort.taobao.com/", ListSource::Taobao, "http://comfort.taobao.com/?search=y"},
        {"http://shop.comfort.tmall.com/index.htm", ListSource::Taobao,
         "http://shop.comfort.tmall.com/?search=y"},
        {"http://comfort.taobao.com?spm=a1z10", ListSource::Taobao,
         "http://comfort.taobao.com/?search=y"},
        {"comfort.taobao.com", ListSource::Taobao, "comfort.taobao.com/?search=y"},
        {"http://xcompany.1688.com/", ListSource::Offer,
         "http://xcompany.1688.com/page/offerlist.htm?"},
        {"xcompany.1688.com/", ListSource::Offer, "xcompany.1688.com/page/offerlist.htm?"},
        {"http://xcompany.1688.com:8080/", ListSource::Taobao,
         "http://xcompany.1688.com/?search=y"},
    };
    for (const Case& c : cases)
    {
        const ST_LISTADDRESS result = RewriteListAddress(QString::fromUtf8(c.given));
        EXPECT_EQ(result.source, c.source) << c.given;
        EXPECT_EQ(result.strAddress, QString::fromUtf8(c.rewritten)) << c.given;
    }
}

// Adds nothing to the fixture and only gives these tests a group name of their own. GoogleTest
// builds a new fixture object for each test, so the folder, server, port and core start afresh
// every time.
class ListJobTest : public ListTest
{
};

// An address of nothing but spaces counts as empty. It is refused before the job takes hold of the
// window, so the state stays idle and no control is written to.
TEST_F(ListJobTest, EmptyAddressIsRefusedWithoutTouchingTheControls)
{
    RunListJob(QStringLiteral("   "));
    // The message is stored enciphered, so the expected text is deciphered from the same constant
    // instead of being spelled out here.
    EXPECT_EQ(m_port.Messages(), QStringList{CipherText(kStoredAddressMessage, CIPHER_DECIPHER)});
    EXPECT_EQ(m_core.m_nListState, JOB_IDLE);
    // The button caption is still the empty text the port began with. A job that had started and
    // ended would have written the caption back, as the next test shows.
    EXPECT_EQ(m_port.ControlText(IDC_GETLIST), QString());
    EXPECT_TRUE(m_port.IsEnabled(IDC_URL));
}

// The message is the one an empty address gets, but here the job does start. It therefore has to
// undo its changes to the window: caption, album count and address box are all checked after the
// refusal.
TEST_F(ListJobTest, HttpsOnlyAddressIsRefusedAndTheWindowReturnsToIdle)
{
    RunListJob(QStringLiteral("https://shop123.taobao.com/"));
    const QString refusal = CipherText(kStoredAddressMessage, CIPHER_DECIPHER);
    EXPECT_EQ(m_port.Messages(), QStringList{refusal});
    EXPECT_EQ(m_core.m_itemList.Count(), 0);
    EXPECT_EQ(m_port.ControlText(IDC_GETLIST), QStringLiteral("获取相册"));
    // The status line tells why nothing was listed.
    EXPECT_EQ(m_port.ControlText(IDC_STATE1), QStringLiteral("获取相册列表失败：") + refusal);
    EXPECT_EQ(m_port.ControlText(IDC_ALBUMBOX), QStringLiteral("相册列表(共0个)"));
    // With no album listed there is nothing to download, so this button stays off while the
    // address box is usable again.
    EXPECT_FALSE(m_port.IsEnabled(IDC_DOWNLOAD));
    EXPECT_TRUE(m_port.IsEnabled(IDC_URL));
    EXPECT_EQ(m_server.Requests(), 0);
    // The second status line points at the switch that reads such addresses.
    EXPECT_EQ(
        m_port.ControlText(IDC_STATE2),
        QStringLiteral("https网址需在<设置>菜单中勾选“读取新版页面”（命令行用 --today）后读取"));
}

// Today's mode takes the addresses a browser gives: https, or without a
// scheme; the shop answers over https.
TEST_F(ListJobTest, TodaysModeListsHttpsAddresses)
{
    // Must be up before the job runs, since it answers the https addresses. A failed start ends
    // the test at the next line instead of showing up as a puzzling empty list.
    HttpsShops https(m_dir.path());
    ASSERT_TRUE(https.Error().isEmpty()) << https.Error().toStdString();
    const std::string pageOne = "https://shop123.taobao.com/?search=y&viewType=grid&pageNum=1";
    https.Server().Route(
        pageOne,
        TestHttpServer::Body(
            Std(WideToGbk(TodayListingPage(
                {{QStringLiteral("41"), QStringLiteral("&#26032;&#27454;&amp;裙"),
                  QStringLiteral("8")},
                 {QStringLiteral("42"), QStringLiteral("&#x886B;"), QStringLiteral("1")}}))),
            "text/html; charset=GBK"));
    const struct
    {
        QString address;
        bool switchedOffWhileRunning; // the job keeps the mode it started with
    } cases[] = {
        {QStringLiteral("https://shop123.taobao.com/"), false},
        {QStringLiteral("//shop123.taobao.com/"), false},
        {QStringLiteral("https://shop123.taobao.com/"), true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.address.toStdString());
        // Empties the list between the cases, so that a run that lists nothing cannot pass on the
        // records of the case before it.
        FreeListRecords(m_core.m_itemList);
        // Set again for every case, because a case may switch it off while its job runs.
        m_core.m_bTodayPages = true;
        if (c.switchedOffWhileRunning)
            m_port.OnTextSet(
                [this](int id, const QString& text)
                {
                    // The progress text appears only once the job is under way, which makes it the
                    // moment to switch the mode off. Done before the start, this would test the
                    // older mode instead.
                    if (id == IDC_STATE1 && text.startsWith(u"正在获取"))
                        m_core.m_bTodayPages = false;
                });
        RunListJob(c.address);
        // Takes the hook off again, so that it cannot change the mode in a run that did not ask
        // for it.
        m_port.OnTextSet({});
        // Character references are resolved in both forms: decimal 26032 and 27454 give 新款,
        // "&amp;" gives a plain ampersand, and hexadecimal 886B gives 衫.
        EXPECT_EQ(Titles(), (QStringList{QStringLiteral("新款&裙"), QStringLiteral("衫")}));
        ASSERT_EQ(m_core.m_itemList.Count(), 2);
        // The page gives this address and the picture's without a scheme, as
        // "//item.taobao.com/...". Both are stored with https in front, so they can be fetched on
        // their own later.
        EXPECT_EQ(m_core.m_itemList.At(0).strUrl,
                  QStringLiteral("https://item.taobao.com/item.htm?id=41"));
        EXPECT_EQ(m_core.m_itemList.At(0).strPicUrl,
                  QStringLiteral("https://img.alicdn.com/bao/41.jpg_240x240.jpg"));
        EXPECT_TRUE(m_port.Messages().isEmpty());
        EXPECT_EQ(m_port.ControlText(IDC_STATE2), QString());
    }
    // Three cases with one request each: the address without a scheme led to the same https page,
    // and the case switched off midway still asked for it.
    EXPECT_EQ(https.Server().Requests(pageOne), 3);
}

// A shop that answers with its login or verification page is named so in
// today's mode; the older forms report it as before.
TEST_F(ListJobTest, LoginAndVerificationPagesAreNamedInTodaysMode)
{
    HttpsShops https(m_dir.path());
    ASSERT_TRUE(https.Error().isEmpty()) << https.Error().toStdString();
    const std::string login = "https://login.taobao.com/member/login.jhtml";
    https.Server().Route(login,
                         TestHttpServer::Body("<html><title>淘宝网 - 淘！我喜欢</title></html>",
                                              "text/html; charset=utf-8"));
    https.Server().Route("https://shop1.taobao.com/?search=y&viewType=grid&pageNum=1",
                         TestHttpServer::Redirect(login + "?redirectURL=https%3A%2F%2Fshop1"));
    https.Server().Route("https://shop2.taobao.com/?search=y&viewType=grid&pageNum=1",
                         TestHttpServer::Body("<html><script>window._config_ = "
                                              "{\"action\":\"captcha\",\"NCAPPKEY\":\"X\"};"
                                              "</script><div id=\"nocaptcha\"></div></html>",
                                              "text/html; charset=utf-8"));
    // The same shop over plain http, for the case that runs with today's mode off.
    m_server.Route("http://shop1.taobao.com/?search=y&viewType=grid&pageNum=1",
                   TestHttpServer::Redirect(login));
    const QString nothingFound = QStringLiteral(
        "没有获取到淘宝宝贝，如果是整店下载，需要在下载器的登录菜单里登录一个淘宝帐号后再获取");
    // In today's mode the cause stands both in the message and in the status line, and the run
    // counts as failed. The older mode ends as a complete list of 0 items, and only its message
    // hints at a login.
    const struct
    {
        bool today;
        const char* address;
        QString message;
        QString endLine;
    } cases[] = {
        {true, "https://shop1.taobao.com/", QStringLiteral("需要登录"),
         QStringLiteral("获取相册列表失败：需要登录")},
        {true, "https://shop2.taobao.com/", QStringLiteral("需要验证，请在登录窗口中打开该页面"),
         QStringLiteral("获取相册列表失败：需要验证，请在登录窗口中打开该页面")},
        {false, "http://shop1.taobao.com/", nothingFound,
         QStringLiteral("获取相册列表完成，共0个")},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.address);
        m_core.m_bTodayPages = c.today;
        // The port keeps the messages of all runs, so each case looks only at those added after
        // this count.
        const qsizetype before = m_port.Messages().size();
        RunListJob(QString::fromLatin1(c.address));
        EXPECT_EQ(m_core.m_itemList.Count(), 0);
        EXPECT_EQ(m_port.Messages().mid(before), QStringList{c.message});
        EXPECT_EQ(m_port.ControlText(IDC_STATE1), c.endLine);
    }
}

// A verification page standing in for a shop's page slows the host the page
// was asked from, also when the shop sent the request on to another host's
// verification, and the status line tells the slower pace; a login page
// slows nothing.
TEST_F(ListJobTest, AVerificationPageSlowsTheHostAskedAndSaysSo)
{
    HttpsShops https(m_dir.path());
    ASSERT_TRUE(https.Error().isEmpty()) << https.Error().toStdString();
    const std::string login = "https://login.taobao.com/member/login.jhtml";
    const std::string punish = "https://shop9.taobao.com/_____tmd_____/punish?x5step=1";
    https.Server().Route(login,
                         TestHttpServer::Body("<html><title>淘宝网 - 淘！我喜欢</title></html>",
                                              "text/html; charset=utf-8"));
    https.Server().Route(punish,
                         TestHttpServer::Body("<html><title>验证</title></html>",
                                              "text/html; charset=utf-8"));
    https.Server().Route("https://shop1.taobao.com/?search=y&viewType=grid&pageNum=1",
                         TestHttpServer::Redirect(login));
    https.Server().Route("https://shop2.taobao.com/?search=y&viewType=grid&pageNum=1",
                         TestHttpServer::Body("<html><script>window._config_ = "
                                              "{\"action\":\"captcha\",\"NCAPPKEY\":\"X\"};"
                                              "</script><div id=\"nocaptcha\"></div></html>",
                                              "text/html; charset=utf-8"));
    https.Server().Route("https://shop3.taobao.com/?search=y&viewType=grid&pageNum=1",
                         TestHttpServer::Redirect(punish));
    // The pacing is shared and not owned by this fixture, so the pace is set here before anything
    // is measured, and once more at the end for the tests that follow.
    SetHostPace({});
    const std::shared_ptr<CHostPacing> pacing = SharedHostPacing();
    m_core.m_bTodayPages = true;
    // Read before the first run, as the unit for the expected gaps: a host that is slowed once has
    // twice this gap, any other host exactly this one. The status text checked below names 3
    // seconds, so it has to change along with the default pace.
    const std::chrono::milliseconds set = pacing->Pace().gap;
    const struct
    {
        const char* address;
        const char* host;
        int times;
        bool told;
    } cases[] = {
        {"https://shop1.taobao.com/", "shop1.taobao.com", 1, false},
        {"https://shop2.taobao.com/", "shop2.taobao.com", 2, true},
        {"https://shop3.taobao.com/", "shop3.taobao.com", 2, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.address);
        // The history of the status line is searched, not its present text, because the notice may
        // have been overwritten by the time the job ends.
        const qsizetype before = m_port.TextHistory(IDC_STATE2).size();
        RunListJob(QString::fromLatin1(c.address));
        EXPECT_EQ(pacing->GapOf(QString::fromLatin1(c.host)), set * c.times);
        EXPECT_EQ(m_port.TextHistory(IDC_STATE2).mid(before).contains(
                      QStringLiteral("已放慢访问速度：每3秒一次")),
                  c.told);
    }
    // shop9 delivered the verification page, but only because shop3 sent the request on to it. The
    // slower pace belongs to shop3, the host that was asked, and shop9 keeps the set gap.
    EXPECT_EQ(pacing->GapOf(QStringLiteral("shop9.taobao.com")), set);
    EXPECT_EQ(pacing->GapOf(QStringLiteral("login.taobao.com")), set);
    SetHostPace({});
}

// The fixture marks the core as ready, so the test takes that back. The click must then leave no
// status text and send no request.
TEST_F(ListJobTest, ClickBeforeStartUpEndsDoesNothing)
{
    m_core.m_bReady = 0;
    RunListJob(QStringLiteral("http://shop123.taobao.com/"));
    EXPECT_EQ(m_port.ControlText(IDC_STATE1), QString());
    EXPECT_EQ(m_server.Requests(), 0);
}

TEST_F(ListJobTest, ShopListingFillsTheListAndRemembersTheAddress)
{
    const std::string base = "http://shop123.taobao.com/?search=y&viewType=grid&pageNum=";
    // Page 1 carries a next-page link and page 2 does not, which is what ends the listing. The
    // check that page 3 was never requested rests on this difference.
    ServeGbk(base + "1",
             ListingPage({{QStringLiteral("11"), QStringLiteral("连衣裙"), QStringLiteral("35")},
                          {QStringLiteral("12"), QStringLiteral("连衣裙"), QStringLiteral("2")}},
                         true));
    ServeGbk(
        base + "2",
        ListingPage({{QStringLiteral("13"), QStringLiteral("毛衣"), QStringLiteral("0")}}, false));
    m_core.LoadSettings();
    // The spaces around the address are cut before use: both the request and the remembered
    // address are expected without them.
    RunListJob(QStringLiteral("  http://shop123.taobao.com/  "));

    // Two albums share a title, so the second gets " (1)" added. Titles in the list stay distinct,
    // and the window row shows the changed title too.
    EXPECT_EQ(Titles(), (QStringList{QStringLiteral("连衣裙"), QStringLiteral("连衣裙 (1)"),
                                     QStringLiteral("毛衣")}));
    EXPECT_EQ(m_server.Requests(base + "3"), 0);
    // Comes from the percent-encoded nickname in the page, decoded as UTF-8. The folder below it
    // joins the breadcrumb parts 首页 and 女装 without a separator and closes with a slash.
    EXPECT_EQ(m_core.m_strShopDir.Get(), QStringLiteral("小店/"));
    EXPECT_EQ(m_core.m_strSubDir.Get(), QStringLiteral("首页女装/"));
    EXPECT_EQ(m_port.ControlText(IDC_STATE1), QStringLiteral("获取相册列表完成，共3个"));
    EXPECT_EQ(m_port.ControlText(IDC_ALBUMBOX), QStringLiteral("相册列表(共3个)"));
    EXPECT_EQ(m_port.ControlText(IDC_GETLIST), QStringLiteral("获取相册"));
    EXPECT_TRUE(m_port.IsEnabled(IDC_DOWNLOAD));
    EXPECT_EQ(m_core.m_nListState, JOB_IDLE);
    EXPECT_TRUE(m_port.Messages().isEmpty());

    const auto rows = m_port.Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].position, 1);
    EXPECT_EQ(rows[1].columns[0], QStringLiteral("连衣裙 (1)"));
    EXPECT_EQ(rows[1].columns[1], QStringLiteral("未知"));

    EXPECT_EQ(m_port.History(HISTORY_URL),
              QStringList{QStringLiteral("http://shop123.taobao.com/")});
    // Loads the settings from the program folder into a fresh structure, which proves that the
    // address was written to disk and not just held in memory.
    ST_SOFTDATA saved;
    LoadSettings(saved, AppDir());
    EXPECT_EQ(FieldText(saved.szUrlHistory[0]), QStringLiteral("http://shop123.taobao.com/"));
    EXPECT_FALSE(m_port.AllSelected());
}

TEST_F(ListJobTest, ShopsNamedWithComAreListedFromTheirOwnHost)
{
    ServeGbk("http://comfort.taobao.com/?search=y&viewType=grid&pageNum=1",
             ListingPage({{QStringLiteral("21"), QStringLiteral("围巾"), QStringLiteral("3")},
                          {QStringLiteral("22"), QStringLiteral("手套"), QStringLiteral("1")}},
                         false));
    RunListJob(QStringLiteral("http://comfort.taobao.com/"));
    EXPECT_EQ(Titles(), (QStringList{QStringLiteral("围巾"), QStringLiteral("手套")}));
    EXPECT_TRUE(m_port.Messages().isEmpty());

    // The rewritten address already ends in "?", and the page parameters are appended with a
    // leading "&", hence the "?&" in the route. The "next-disabled" link marks the last page here,
    // so no page 2 is asked for.
    ServeGbk("http://xcompany.1688.com/page/offerlist.htm?&showType=window&pageNum=1",
             QStringLiteral("<html><span class=\"x_compname\">某公司</span>"
                            "<div class=\"filters\"></div><li><div class=\"image\"><a "
                            "href=\"http://detail.1688.com/offer/31.html\" title=\"水杯\">"
                            "</a></div></li><li><div class=\"image\"><a "
                            "href=\"http://detail.1688.com/offer/32.html\" title=\"茶壶\">"
                            "</a></div></li><a class=\"next-disabled\">下一页</a></html>"));
    // A second run on the same core replaces the earlier list: the two Taobao titles must be gone.
    RunListJob(QStringLiteral("http://xcompany.1688.com/"));
    EXPECT_EQ(Titles(), (QStringList{QStringLiteral("水杯"), QStringLiteral("茶壶")}));
    EXPECT_EQ(m_core.m_strShopDir.Get(), QStringLiteral("某公司/"));
    EXPECT_TRUE(m_port.Messages().isEmpty());
}

// The page does arrive but reports 0 items, so the user gets the login hint and not a fetch error.
// An address that lists nothing is not remembered either.
TEST_F(ListJobTest, NothingFoundShowsTheLoginHint)
{
    ServeGbk("http://shop9.taobao.com/?search=y&viewType=grid&pageNum=1",
             QStringLiteral("<html>很抱歉，搜索到“<em>0</em>”个宝贝 下一页</html>"));
    RunListJob(QStringLiteral("http://shop9.taobao.com/"));
    EXPECT_EQ(m_core.m_itemList.Count(), 0);
    ASSERT_EQ(m_port.Messages().size(), 1);
    EXPECT_TRUE(m_port.Messages().first().startsWith(QStringLiteral("没有获取到淘宝宝贝")));
    EXPECT_TRUE(m_port.History(HISTORY_URL).isEmpty());
}

// A listing that never came names its cause, and does not send the user to
// log in for nothing.
TEST_F(ListJobTest, AListingThatCouldNotBeFetchedSaysWhy)
{
    // The first three cases use a proxy address that refuses connections, for a shop of each site
    // and for a single item. The last one names a host under "invalid", a top-level name reserved
    // never to resolve, so the cause changes from a refused connection to an unknown server.
    const struct
    {
        QByteArray proxy;
        QString address;
        QString cause;
    } cases[] = {
        {RefusedAddress(QString()).toUtf8(), QStringLiteral("http://shop9.taobao.com/"),
         QStringLiteral("无法连接")},
        {RefusedAddress(QString()).toUtf8(), QStringLiteral("http://shop8.1688.com/"),
         QStringLiteral("无法连接")},
        {RefusedAddress(QString()).toUtf8(), QStringLiteral("http://item.taobao.com/item.htm?id=5"),
         QStringLiteral("无法连接")},
        {"http://no-such-proxy.invalid:8080", QStringLiteral("http://shop9.taobao.com/"),
         QStringLiteral("找不到服务器")},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.address.toStdString());
        // Replaces the fixture's proxy, so these requests never reach m_server. TearDown removes
        // the variable, so nothing has to be put back here.
        qputenv("http_proxy", c.proxy);
        const qsizetype before = m_port.Messages().size();
        RunListJob(c.address);
        EXPECT_EQ(m_port.Messages().mid(before),
                  QStringList{QStringLiteral("无法获取相册列表：") + c.cause});
        EXPECT_EQ(m_core.m_itemList.Count(), 0);
        EXPECT_EQ(m_port.Text(IDC_STATE1), QStringLiteral("获取相册列表失败：") + c.cause);
    }
}

// An address the site does not know (a part of it missing) answers "not
// found": it is told so, not taken for a shop that wants a login.
TEST_F(ListJobTest, APageThatIsNotFoundIsToldSo)
{
    // No route is registered for any of these addresses, so the server answers each one with "not
    // found". They cover a shop's home, a search, an item without its id and an offer without its
    // number.
    for (const char* address :
         {"http://shop9.taobao.com/", "http://shop9.taobao.com/search.htm?q=a",
          "http://item.taobao.com/item.htm?id=", "http://shop9.1688.com/",
          "http://detail.1688.com/offer/.html"})
    {
        SCOPED_TRACE(address);
        const qsizetype before = m_port.Messages().size();
        RunListJob(QString::fromLatin1(address));
        EXPECT_EQ(m_core.m_itemList.Count(), 0);
        EXPECT_EQ(m_port.Messages().mid(before),
                  QStringList{QStringLiteral("无法获取相册列表：页面不存在")});
        EXPECT_EQ(m_port.ControlText(IDC_STATE1), QStringLiteral("获取相册列表失败：页面不存在"));
    }
}

// A later page that cannot be read cuts the list short: the items read stay
// listed, and the status line says that the list is incomplete and why.
TEST_F(ListJobTest, AListCutShortKeepsItsItemsAndSaysWhy)
{
    // Page 1 promises more, by its next-page link here and by the missing "next-disabled" link on
    // the 1688 page below. The job therefore asks for page 2, where it fails.
    const std::string shop = "http://shop6.taobao.com/?search=y&viewType=grid&pageNum=";
    ServeGbk(shop + "1",
             ListingPage({{QStringLiteral("61"), QStringLiteral("甲"), QStringLiteral("1")},
                          {QStringLiteral("62"), QStringLiteral("乙"), QStringLiteral("1")}},
                         true));
    const std::string offers = "http://shop6.1688.com/page/offerlist.htm?&showType=window&pageNum=";
    ServeGbk(offers + "1",
             QStringLiteral("<html><span class=\"x_compname\">某公司</span>"
                            "<div class=\"filters\"></div><li><div class=\"image\"><a "
                            "href=\"http://detail.1688.com/offer/61.html\" title=\"甲\">"
                            "</a></div></li><li><div class=\"image\"><a "
                            "href=\"http://detail.1688.com/offer/62.html\" title=\"乙\">"
                            "</a></div></li></html>"));
    // The order of the cases matters. The first needs page 2 of the Taobao shop to have no route,
    // the second registers a broken answer at that address, and the route stays for the rest of
    // the test.
    const struct
    {
        const char* address;
        std::string secondPage;
        TestHttpServer::Handler answer; // none: not found
        QString reason;                 // empty: libcurl's words
    } cases[] = {
        {"http://shop6.taobao.com/", shop + "2", {}, QStringLiteral("页面不存在")},
        {"http://shop6.taobao.com/", shop + "2",
         TestHttpServer::Truncated(std::string(100, 'x'), 1000, 10), QString()},
        {"http://shop6.1688.com/", offers + "2", {}, QStringLiteral("页面不存在")},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.address);
        if (c.answer)
            m_server.Route(c.secondPage, c.answer);
        RunListJob(QString::fromLatin1(c.address));
        EXPECT_EQ(Titles(), (QStringList{QStringLiteral("甲"), QStringLiteral("乙")}));
        EXPECT_TRUE(m_port.Messages().isEmpty());
        const QString cut = QStringLiteral("相册列表不完整，共2个；第2页无法获取：");
        const QString line = m_port.ControlText(IDC_STATE1);
        // libcurl's wording may differ between versions, so without a fixed reason the line only
        // has to go on after the common beginning.
        EXPECT_TRUE(line.startsWith(cut) && line.size() > cut.size()) << line.toStdString();
        if (!c.reason.isEmpty())
        {
            EXPECT_EQ(line, cut + c.reason);
        }
        EXPECT_TRUE(m_core.m_bListCut);
        // The two items that were read are usable, so they can be downloaded although the list is
        // incomplete.
        EXPECT_TRUE(m_port.IsEnabled(IDC_DOWNLOAD));
    }
    // The next list read whole is no longer cut.
    m_server.Route(shop + "2", TestHttpServer::Body(Std(WideToGbk(ListingPage({}, false))),
                                                    "text/html; charset=GBK"));
    // Page 2 now exists but is empty and has no next-page link. The same 2 items therefore count
    // as a complete list, and the mark left by the run before must be cleared.
    RunListJob(QStringLiteral("http://shop6.taobao.com/"));
    EXPECT_FALSE(m_core.m_bListCut);
    EXPECT_EQ(m_port.ControlText(IDC_STATE1), QStringLiteral("获取相册列表完成，共2个"));
}

// The address of a single item skips the listing. The title loses only the site's ending, so the
// hyphen inside "ABC-DEF" stays, and the shop folder comes from the percent-encoded seller name.
TEST_F(ListJobTest, SingleItemSelectsAllAndStartsTheDownload)
{
    m_server.Route(
        "http://item.taobao.com/item.htm?id=42",
        TestHttpServer::Body(Std(WideToGbk(u"<html><head><title>ABC-DEF-淘宝网</title><script>"
                                           u"{\"sellerNickName\":'%E5%BA%97',}</script>")),
                             "text/html; charset=GBK"));
    RunListJob(QStringLiteral("http://item.taobao.com/item.htm?id=42"));
    EXPECT_EQ(Titles(), QStringList{QStringLiteral("ABC-DEF")});
    EXPECT_EQ(m_core.m_itemList.At(0).strUrl,
              QStringLiteral("http://item.taobao.com/item.htm?id=42"));
    EXPECT_EQ(m_core.m_strShopDir.Get(), QStringLiteral("店/"));
    // Everything is selected without a click by the user, while a shop listing leaves the choice
    // open.
    EXPECT_TRUE(m_port.AllSelected());
}

TEST_F(ListJobTest, StopRequestEndsAfterTheNextRecord)
{
    const std::string base = "http://shop5.taobao.com/search.htm?Xaj1=3&viewType=grid&pageNum=";
    // Atomic because the handlers run on the server's threads. The exchange lets only the first
    // request for page 3 press the button, so a repeated request could not press it twice.
    std::atomic<bool> stopAsked{false};
    // All four pages exist and each has a next-page link, so only the stop request can explain a
    // list that ends early.
    for (int page = 1; page <= 4; ++page)
    {
        const QString body = ListingPage({{QString::number(page * 10 + 1),
                                           QStringLiteral("甲%1").arg(page), QStringLiteral("1")},
                                          {QString::number(page * 10 + 2),
                                           QStringLiteral("乙%1").arg(page), QStringLiteral("1")}},
                                         true);
        // Page number and body are captured by value, since both are gone when the handler runs
        // after the loop; the flag outlives the job and is captured by reference.
        m_server.Route(base + std::to_string(page),
                       [&, page, body](const httplib::Request& request, httplib::Response& response)
                       {
                           // The user presses the button again while page 3 is fetched.
                           if (page == 3 && !stopAsked.exchange(true))
                               m_jobs.OnGetList();
                           TestHttpServer::Body(Std(WideToGbk(body)),
                                                "text/html; charset=GBK")(request, response);
                       });
    }
    RunListJob(QStringLiteral("http://shop5.taobao.com/search.htm?pageNum=3"));
    // The press comes while page 3 is being fetched. That page is still delivered and its first
    // record added before the request is noticed, which gives 2 + 2 + 1 = 5 titles.
    EXPECT_EQ(Titles(),
              (QStringList{QStringLiteral("甲1"), QStringLiteral("乙1"), QStringLiteral("甲2"),
                           QStringLiteral("乙2"), QStringLiteral("甲3")}));
    EXPECT_EQ(m_server.Requests(base + "4"), 0);
    EXPECT_EQ(m_port.ControlText(IDC_STATE1), QStringLiteral("获取相册列表完成，共5个"));
    EXPECT_EQ(m_core.m_nListState, JOB_IDLE);
}

// Percent signs of the address are text: "%2C" must not take the page number.
TEST_F(ListJobTest, PercentEncodedAddressesKeepTheirEscapes)
{
    // To QString::arg the "%2" in "%2C" is a place marker. An address used as a format would lose
    // its escape to the page number, and this route would never be asked.
    const std::string base = "http://shop8.taobao.com/search.htm?q=a%2Cb&viewType=grid&pageNum=";
    ServeGbk(base + "1",
             ListingPage({{QStringLiteral("81"), QStringLiteral("甲"), QStringLiteral("1")},
                          {QStringLiteral("82"), QStringLiteral("乙"), QStringLiteral("1")}},
                         false));
    RunListJob(QStringLiteral("http://shop8.taobao.com/search.htm?q=a%2Cb"));
    EXPECT_EQ(Titles(), (QStringList{QStringLiteral("甲"), QStringLiteral("乙")}));
    EXPECT_EQ(m_server.Requests(base + "1"), 1);
}

// The address is 439 characters long, 39 before the 400 letters. It is too long for the history
// but still has to be fetched and listed.
TEST_F(ListJobTest, LongAddressIsUsedButNotRemembered)
{
    const QString address =
        QStringLiteral("http://item.taobao.com/item.htm?id=7&x=") + QString(400, u'a');
    // Registered without the query, so the path alone has to find the page for the long request.
    m_server.Route("http://item.taobao.com/item.htm",
                   TestHttpServer::Body(Std(WideToGbk(u"<title>长地址-淘宝网</title>")),
                                        "text/html; charset=GBK"));
    RunListJob(address);
    EXPECT_EQ(Titles(), QStringList{QStringLiteral("长地址")});
    EXPECT_TRUE(m_port.History(HISTORY_URL).isEmpty());
}

} // namespace
