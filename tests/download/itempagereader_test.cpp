// SPDX-License-Identifier: GPL-3.0-or-later

#include "download/itempagereader.h"

#include <chrono>
#include <memory>

#include "download/descriptionreader.h"
#include "download/itempagefetch.h"
#include "download/sidefiles.h"
#include "net/hostpacing.h"
#include "net/netenvironment.h"
#include "tests/download/downloadtestfixture.h"
#include "tests/support/httpsshops.h"
#include "text/pageforms.h"

namespace
{

// Serves item pages from a local server, has ReadItemPage read them, and checks the addresses,
// names, price and messages it leaves behind. The fixture adds one item and serves a description
// for it, so a test mostly needs to route a page for kItem, call Read() and look at m_task. Urls()
// and Names() run side by side: the name at an index belongs to the address at that index. Save
// flags, price settings and today's mode are set on the shared core before Read(), as they steer
// what the reader takes from the page. The last test needs no fixture and gives its text straight
// to DescriptionPictureAddresses.
const std::string kItem = "http://item.taobao.com/item.htm?id=7";
const std::string kDescription = "http://dsc.example/desc/7.js";

// An item page: the description address in the page's configuration, the
// price markup, and the thumbnail list.
QString ItemPage(const QString& price, const QString& thumbnails)
{
    // Both texts go in with one arg call, so a "%2" inside the price markup would stay as it is
    // instead of being taken for the thumbnails' place.
    return QStringLiteral("<html><head><script>var g_config = {descUrl:\"http://dsc.example/desc/"
                          "7.js\"};</script></head><body>%1<ul id=\"J_UlThumb\" "
                          "class=\"tb-thumb\">%2</ul><ul><li>other</li></ul></body></html>")
        .arg(price, thumbnails);
}

// One entry of the thumbnail list. The caller passes whole attributes, because which attribute
// holds the address, and in what form, is what the tests vary.
QString Thumbnail(const QString& attributes)
{
    return QStringLiteral("<li><a href=\"#\"><img %1></a></li>").arg(attributes);
}

// Holds one item and reads it on demand. The task is kept between reads, so what a read has added
// stays there until the task is reset.
class ItemPageTest : public DownloadTest
{
protected:
    void SetUp() override
    {
        DownloadTest::SetUp();
        m_item = AddItem(QString::fromStdString(kItem), QStringLiteral("item seven"));
        m_core.m_nDownState = JOB_RUNNING; // as the download job reads items
        // The default description, with two pictures. Where the page names this address and the
        // flags let descriptions through, d1.jpg and d2.png are expected after the main pictures.
        ServeGbk(kDescription,
                 QStringLiteral("var desc='<p><img src=\"http://img.example/"
                                "d1.jpg\"><img src=\"http://img.example/d2.png\"></p>';"));
    }

    void Read()
    {
        // A new fetcher for each read, so nothing it holds passes from one read to the next.
        // m_task is not cleared here: the loops over cases call ResetTask before they read again.
        CItemPageFetch pages(nullptr, nullptr);
        m_task.nItem = m_item;
        ReadItemPage(NewRun(), pages, m_task);
    }
    QStringList Urls() const { return m_task.arrUrls; }
    QStringList Names() const { return m_task.arrNames; }

    // Position of the item as AddItem returned it; Read() hands it to the reader through the task.
    int m_item = 0;
};

TEST_F(ItemPageTest, MainPicturesFollowTheThumbnailsThenTheDescription)
{
    // Of the four thumbnails two are taken. The first has both attributes, and lazyload wins over
    // src. The second has no size ending and the third no scheme, so both are passed over. The
    // fourth is taken from its src.
    ServeGbk(
        kItem,
        ItemPage(QString(),
                 Thumbnail(QStringLiteral("src=\"http://img.example/a.jpg_30x30.jpg\" "
                                          "lazyload=\"http://img.example/big_a.jpg_60x60.jpg\"")) +
                     Thumbnail(QStringLiteral("src=\"http://img.example/plain.jpg\"")) +
                     Thumbnail(QStringLiteral("src=\"//img.example/c.jpg_60x60.jpg\"")) +
                     Thumbnail(QStringLiteral("src=\"http://img.example/d.jpg_60x60.jpg\""))));
    Read();
    // The size ending is cut off to get the full picture: "big_a.jpg_60x60.jpg" becomes
    // "big_a.jpg".
    EXPECT_EQ(Urls(), (QStringList{QStringLiteral("http://img.example/big_a.jpg"),
                                   QStringLiteral("http://img.example/d.jpg"),
                                   QStringLiteral("http://img.example/d1.jpg"),
                                   QStringLiteral("http://img.example/d2.png")}));
    // The number is the thumbnail's place in the list, not a count of the pictures taken: with the
    // second and third passed over, the names go from 1 to 4. The description starts again at 1,
    // and the extension follows the address.
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("主图_1.jpg"), QStringLiteral("主图_4.jpg"),
                                    QStringLiteral("描述_1.jpg"), QStringLiteral("描述_2.jpg")}));
    EXPECT_TRUE(m_port.Messages().isEmpty());
}

TEST_F(ItemPageTest, BackgroundStylesServeWhenNoThumbnailHasASource)
{
    // The list entry has no img at all, only a background style. Its address loses the size ending
    // in the same way: "bg.jpg_40x40.jpg" gives "bg.jpg".
    ServeGbk(kItem, ItemPage(QString(), QStringLiteral("<li style=\"background-image:url(http://"
                                                       "img.example/bg.jpg_40x40.jpg)\"></li>\"")));
    // Keeps the two description pictures out, so the list compared below holds the main picture
    // alone.
    SaveSet().wFlags = SAVE_MAINONLY;
    Read();
    EXPECT_EQ(Urls(), QStringList{QStringLiteral("http://img.example/bg.jpg")});
}

// One price markup with the settings it is read under and the results expected from it.
struct PriceCase
{
    const char* markup;
    bool bPriceInName;
    // Added to the price in the file name only; the price kept in the task stays as the page gave
    // it.
    int nAdjust;
    // The price expected in m_task.strPrice, a range included; empty when the page has none.
    const char* itemInfo;
    const char* firstName;
};

TEST_F(ItemPageTest, PriceMarkersInOrderAndThePricePrefix)
{
    // Where two markers are on the page, the one written first gives the price: 12.50 and not 99,
    // then 15.00 and not 20.00. A range stays whole in the name while nothing is added; with 10
    // added its lower end is used, 99.00 + 10 = 109.00. With the price kept out of the name it is
    // still read into the task, and a page without a price gets no prefix.
    const PriceCase cases[] = {
        {"<script>a={defaultItemPrice':'12.50'};b={price:99,}</script>", true, 0, "12.50",
         "价格12.50元_主图_1.jpg"},
        {"<script>b={price:15.00,};c={\"defaultItemPrice\":\"20.00\"}</script>", true, 0, "15.00",
         "价格15.00元_主图_1.jpg"},
        {"<script>c={\"defaultItemPrice\":\"99.00-120.00\"}</script>", true, 0, "99.00-120.00",
         "价格99.00-120.00元_主图_1.jpg"},
        {"<script>c={\"defaultItemPrice\":\"99.00-120.00\"}</script>", true, 10, "99.00-120.00",
         "价格109.00元_主图_1.jpg"},
        {"<em class=\"tb-rmb-num\">12.50</em>", true, 5, "12.50", "价格17.50元_主图_1.jpg"},
        {"<em class=\"tb-rmb-num\">12.50</em>", false, 5, "12.50", "主图_1.jpg"},
        {"<em>no price</em>", true, 0, "", "主图_1.jpg"},
    };
    for (const PriceCase& c : cases)
    {
        // Each case needs an empty task: the name checked is the first in the list, and the last
        // case expects no price, which one left from the case before would spoil.
        ResetTask();
        SaveSet().wFlags = SAVE_MAINONLY;
        m_core.m_ext.bPriceInName = c.bPriceInName ? 1 : 0;
        m_core.m_ext.nPriceAdjust = c.nAdjust;
        ServeGbk(kItem,
                 ItemPage(QString::fromUtf8(c.markup),
                          Thumbnail(QStringLiteral("src=\"http://img.example/p.jpg_60x60.jpg\""))));
        Read();
        EXPECT_EQ(m_task.strPrice, QString::fromUtf8(c.itemInfo)) << c.markup;
        // value(0) gives an empty string if the reader added nothing, so such a case fails with
        // its markup shown instead of reading past the end of the list.
        EXPECT_EQ(Names().value(0), QString::fromUtf8(c.firstName)) << c.markup;
    }
}

TEST_F(ItemPageTest, DescriptionOnlyStillReadsThePrice)
{
    m_core.m_ext.bPriceInName = 1;
    SaveSet().wFlags = SAVE_DESCONLY;
    ServeGbk(kItem,
             ItemPage(QStringLiteral("<em class=\"tb-rmb-num\">3.00</em>"),
                      Thumbnail(QStringLiteral("src=\"http://img.example/p.jpg_60x60.jpg\""))));
    Read();
    EXPECT_EQ(m_task.strPrice, QStringLiteral("3.00"));
    // The prefix is made although no main picture is saved, and the description's names below do
    // not carry it.
    EXPECT_EQ(m_task.strPricePrefix, QStringLiteral("价格3.00元_"));
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("描述_1.jpg"), QStringLiteral("描述_2.jpg")}));
}

TEST_F(ItemPageTest, MainOnlyLeavesTheDescriptionUnread)
{
    SaveSet().wFlags = SAVE_MAINONLY;
    ServeGbk(kItem,
             ItemPage(QString(),
                      Thumbnail(QStringLiteral("src=\"http://img.example/p.jpg_60x60.jpg\""))));
    Read();
    EXPECT_EQ(Urls(), QStringList{QStringLiteral("http://img.example/p.jpg")});
    // The page names the description and the server has it, so a count of 0 shows that the flag
    // keeps the reader from asking, not just from storing.
    EXPECT_EQ(m_server.Requests(kDescription), 0);
}

TEST_F(ItemPageTest, PackageItemsAreReadFromThePackagePage)
{
    // The item's own page has nothing but a link to the package host. The reader has to follow it
    // and take the thumbnails from the page found there.
    ServeGbk(kItem, QStringLiteral("<html><a href=\"http://taocan.taobao.com/item.htm?id=7\">"
                                   "package</a></html>"));
    ServeGbk("http://taocan.taobao.com/item.htm?id=7",
             ItemPage(QString(),
                      Thumbnail(QStringLiteral("src=\"http://img.example/pack.jpg_60x60.jpg\""))));
    SaveSet().wFlags = SAVE_MAINONLY;
    Read();
    EXPECT_EQ(Urls(), QStringList{QStringLiteral("http://img.example/pack.jpg")});
}

TEST_F(ItemPageTest, APageWithoutTheDescriptionGoesToTheLog)
{
    // The thumbnail is a good one. It is the missing description address that makes the reader
    // give up the page, and the main picture is not added either.
    const QString page =
        QStringLiteral("<html><ul id=\"J_UlThumb\"><li><img "
                       "src=\"http://img.example/p.jpg_60x60.jpg\"></li></ul></html>");
    ServeGbk(kItem, page);
    Read();
    EXPECT_TRUE(Urls().isEmpty());
    EXPECT_EQ(ToldSince(0), QStringList{QStringLiteral(
                                "获取信息出错(2),请将程序目录下的log.err文件发给作者,以便修改")});
    EXPECT_EQ(m_task.eShortfall, ItemFailure::PageNotUnderstood);
    const QByteArray log = ReadBytes(AppDir() + QStringLiteral("log.err"));
    // The log begins with the UTF-16 little-endian byte order mark. The assertion also ends the
    // test on a missing or empty log, before the offsets below step over those two bytes.
    ASSERT_TRUE(log.startsWith("\xFF\xFE"));
    // Two bytes make one character, so the length is half of what follows the mark. The log must
    // hold the page's whole text and nothing more.
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(log.constData() + 2),
                                 (log.size() - 2) / 2),
              page);
}

TEST_F(ItemPageTest, AnUnreadablePageEndsTheItemSilently)
{
    // Unlike a page that was read but not understood, one that fails to arrive gives the user no
    // message.
    m_server.Route(kItem, TestHttpServer::Truncated(std::string(5000, 'x'), 5000, 100));
    Read();
    EXPECT_TRUE(Urls().isEmpty());
    EXPECT_TRUE(m_port.Messages().isEmpty());
}

// The reader ends right after the picture that closed the item (a picture
// an earlier download stored first) or that was being added when the user
// stopped, in the main pictures and in the description alike.
TEST_F(ItemPageTest, AClosedOrStoppedItemEndsTheReaderAfterThePictureBeingAdded)
{
    const QString p = QStringLiteral("http://img.example/p.jpg");
    const QString q = QStringLiteral("http://img.example/q.jpg");
    const QString r = QStringLiteral("http://img.example/r.jpg");
    const QString d1 = QStringLiteral("http://img.example/d1.jpg");
    const QString d2 = QStringLiteral("http://img.example/d2.png");
    // A picture that closes the item is left out of the expected list: closed at q, only p
    // remains. A picture being added when the stop comes is kept: stopped at the second, p and q
    // remain. The last number is 1 just in the two cases that get as far as the description.
    const std::vector<ST_READERSTOP> cases = {
        {"closed at a main picture", q, 0, false, {p}, kItemClosed, 0},
        {"closed at a description picture", d2, 0, false, {p, q, r, d1}, kItemClosed, 1},
        {"stopped at a main picture", {}, 2, false, {p, q}, DOWN_STOP, 0},
        {"stopped while the description loads", {}, 0, true, {p, q, r, d1}, DOWN_STOP, 1},
    };
    ServeGbk(kItem,
             ItemPage(QString(),
                      Thumbnail(QStringLiteral("src=\"http://img.example/p.jpg_60x60.jpg\"")) +
                          Thumbnail(QStringLiteral("src=\"http://img.example/q.jpg_60x60.jpg\"")) +
                          Thumbnail(QStringLiteral("src=\"http://img.example/r.jpg_60x60.jpg\""))));
    const std::string description =
        Std(WideToGbk(QStringLiteral("var desc='<p><img src=\"http://img.example/d1.jpg\"><img "
                                     "src=\"http://img.example/d2.png\"></p>';")));
    CheckReaderStops(cases, kDescription, description, [this] { Read(); });
}

TEST_F(ItemPageTest, RealTmallPage)
{
    // Has to match the address in the saved page character for character, percent escapes
    // included, as the server is asked for exactly this one.
    const std::string description =
        "http://dsc.taobaocdn.com/i2/440/890/44089553661/"
        "TB1ITeqHpXXXXa.XFXX8qtpFXXX.desc%7Cvar%5Edesc%"
        "3Bsign%5E55451aa3da448cf17a1bcf8b0afd9232%3Blang%5Egbk%3Bt%5E1426774313";
    m_server.Route(kItem,
                   TestHttpServer::Body(Std(ReadRealPage(QStringLiteral("tmall-item-1.html"))),
                                        "text/html; charset=utf-8"));
    // Upper-case tags and an attribute without quotes, which the description reader has to accept
    // as well.
    ServeGbk(description, QStringLiteral("var desc='<P><IMG src=\"http://img.example/x.jpg\" "
                                         "align=absmiddle></P>';"));
    Read();
    const QStringList urls = Urls();
    // Five main pictures and one from the description. The assertion guards the indexes used
    // below.
    ASSERT_EQ(urls.size(), 6);
    EXPECT_EQ(urls[0], QStringLiteral("http://gi1.md.alicdn.com/bao/uploaded/i1/"
                                      "TB1.QUVHXXXXXX9apXXXXXXXXXX_!!0-item_pic.jpg"));
    EXPECT_EQ(urls[5], QStringLiteral("http://img.example/x.jpg"));
    // The fifth picture has the number 5, so no thumbnail before it was passed over.
    EXPECT_EQ(Names().value(4), QStringLiteral("主图_5.jpg"));
    EXPECT_EQ(m_task.strPrice, QStringLiteral("1499.00"));
    EXPECT_EQ(m_server.Requests(description), 1);
}

TEST_F(ItemPageTest, RealTaobaoPageWithoutASchemedDescriptionGoesToTheLog)
{
    // Today's mode is not switched on here, so a description address without a scheme does not
    // count, and the page ends as one that names no description. TodaysFormsOfTheItemPage has the
    // other outcome.
    m_server.Route(kItem,
                   TestHttpServer::Body(Std(ReadRealPage(QStringLiteral("taobao-item-1.html"))),
                                        "text/html; charset=GBK"));
    Read();
    EXPECT_TRUE(Urls().isEmpty());
    EXPECT_EQ(ToldSince(0).size(), 1);
    EXPECT_TRUE(QFile::exists(AppDir() + QStringLiteral("log.err")));
}

// A UTF-8 page may have the description address right behind a Chinese
// text: read as GBK, the last byte of "价" (E4 BB B7) takes the "h" of the
// address with it, so only the second reading, as UTF-8, finds the marker.
TEST_F(ItemPageTest, AUtf8PageFindsTheDescriptionInItsSecondReading)
{
    const QByteArray page =
        ItemPage(QString(), Thumbnail(QStringLiteral("src=\"http://img.example/p.jpg_60x60.jpg\"")))
            .replace(QStringLiteral("descUrl:\"http"), QStringLiteral("descUrl:\"价http"))
            .toUtf8();
    // These two check the page itself: the address must be missing from the GBK reading and
    // present in the UTF-8 one. Otherwise the first reading could find it and the test would pass
    // without a second.
    ASSERT_LT(BytesToWide(page, CP_GBK).indexOf(u"http://dsc"), 0);
    ASSERT_GT(BytesToWide(page, CP_UTF8).indexOf(u"http://dsc"), 0);
    m_server.Route(kItem, TestHttpServer::Body(Std(page), "text/html; charset=utf-8"));
    Read();
    EXPECT_EQ(Urls(), (QStringList{QStringLiteral("http://img.example/p.jpg"),
                                   QStringLiteral("http://img.example/d1.jpg"),
                                   QStringLiteral("http://img.example/d2.png")}));
    EXPECT_EQ(m_server.Requests(kDescription), 1);
    EXPECT_TRUE(m_port.Messages().isEmpty());
    // The first reading's failure is not reported on its own; the log is only for a page that
    // neither reading makes sense of.
    EXPECT_FALSE(QFile::exists(AppDir() + QStringLiteral("log.err")));
}

// In today's mode a login or verification page standing in for the item
// page is named, and the job stops: every other item would meet it too. The
// older forms send the page to log.err, as they always have.
TEST_F(ItemPageTest, TodaysModeStopsAtALoginOrVerificationPage)
{
    const std::string login = "http://login.taobao.com/member/login.jhtml";
    ServeUtf8(login, QStringLiteral("<html><title>淘宝网 - 登录</title></html>"));
    const QString slider = QStringLiteral(
        "<html><script>window._config_ = {\"action\":\"captcha\",\"NCAPPKEY\":\"X\"};"
        "</script></html>");
    const QString readError =
        QStringLiteral("获取信息出错(2),请将程序目录下的log.err文件发给作者,以便修改");
    const struct
    {
        const char* label;
        bool today;
        bool redirect; // the item page sends the request on to the login host
        QString message;
        std::uint8_t state;
        // Whether log.err is expected to exist after the read.
        bool logged;
    } cases[] = {
        {"login, today", true, true, QStringLiteral("需要登录"), DOWN_STOP, false},
        {"slider, today", true, false, QStringLiteral("需要验证，请在登录窗口中打开该页面"),
         DOWN_STOP, false},
        {"login, older forms", false, true, readError, JOB_RUNNING, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        ResetTask();
        // The check below is only whether the file exists, so one left by another case would count
        // as this one's.
        QFile::remove(AppDir() + QStringLiteral("log.err"));
        m_core.m_bTodayPages = c.today;
        // A case in today's mode leaves the state at DOWN_STOP; the next has to start from a
        // running job again.
        m_core.m_nDownState = JOB_RUNNING;
        if (c.redirect)
            m_server.Route(kItem, TestHttpServer::Redirect(login));
        else
            ServeUtf8(kItem, slider);
        // Messages pile up over the cases, so only those told after this point are compared.
        const qsizetype before = m_port.Messages().size();
        Read();
        EXPECT_TRUE(Urls().isEmpty());
        EXPECT_EQ(ToldSince(before), QStringList{c.message});
        EXPECT_EQ(ReaderState(m_core, m_task), c.state);
        EXPECT_EQ(QFile::exists(AppDir() + QStringLiteral("log.err")), c.logged);
    }
}

// A verification page the item page sends the request on to, on a host of
// its own, slows the item's host: that is the host that was called too fast.
TEST_F(ItemPageTest, AVerificationElsewhereSlowsTheItemsHost)
{
    const std::string check = "http://sec.taobao.com/_____tmd_____/punish?x5step=1";
    ServeUtf8(check, QStringLiteral("<html><script>window._config_ = {\"action\":\"captcha\","
                                    "\"NCAPPKEY\":\"X\"};</script></html>"));
    m_server.Route(kItem, TestHttpServer::Redirect(check));
    m_core.m_bTodayPages = true;
    // Starts both hosts from the same known pace, so that the gaps compared below differ only by
    // what this read does.
    SetHostPace({});
    const std::shared_ptr<CHostPacing> pacing = SharedHostPacing();
    // Taken before the read, as the measure for both hosts: the item's gap must come out at twice
    // this value, the checking host's unchanged.
    const std::chrono::milliseconds set = pacing->Pace().gap;
    Read();
    EXPECT_EQ(ReaderState(m_core, m_task), DOWN_STOP);
    EXPECT_EQ(pacing->GapOf(QStringLiteral("item.taobao.com")), set * 2);
    EXPECT_EQ(pacing->GapOf(QStringLiteral("sec.taobao.com")), set);
    // The pacing is shared and outlives this test's fixture, so the doubled gap must not be left
    // for whatever runs next.
    SetHostPace({});
}

// Today's item pages: thumbnails in lazy attributes beside a webp src, a
// scheme-less description address, or no thumbnails and no description at
// all, with the pictures in the page's script data.
TEST_F(ItemPageTest, TodaysFormsOfTheItemPage)
{
    m_core.m_bTodayPages = true;
    // The item page still comes from the plain http server; this second one answers the https
    // addresses that the reader makes out of the page.
    HttpsShops https(m_appDir.path());
    ASSERT_TRUE(https.Error().isEmpty()) << https.Error().toStdString();
    const std::string description = "https://dscnew.taobao.com/i1/7.desc";
    https.Server().Route(description,
                         TestHttpServer::Body("var desc='<img src=\"//img.alicdn.com/d1.jpg\">';",
                                              "text/html; charset=GBK"));
    // Of the two description addresses the first is used, with https put before it. In the
    // pictures data-src goes before the webp src, "p2.png_60x60q90.png" is cut to "p2.png", and
    // the third entry, an inline data image, is dropped.
    const QString thumbnails = QStringLiteral(
        "<script>g_config={descUrl : location.protocol==='http:' ? "
        "'//dscnew.taobao.com/i1/7.desc' : '//descnew.taobao.com/i1/7.desc'};</script>"
        "<ul id=\"J_UlThumb\"><li><img data-src=\"//img.alicdn.com/p1.jpg_50x50.jpg\" "
        "src=\"//img.alicdn.com/p1.jpg_50x50.jpg_.webp\"></li><li><img "
        "data-ks-lazyload=\"https://img.alicdn.com/p2.png_60x60q90.png\"></li><li><img "
        "src=\"data:image/gif;base64,R0lGOD\"></li></ul>");
    // Only a size ending is cut: "s1_!!2.jpg" keeps its "_!!2", and the address without a scheme
    // gets https.
    const QString scriptOnly = QStringLiteral(
        "<script>!(function(){var b = {\"loaderData\":{\"home\":{\"data\":{\"item\":"
        "{\"images\":[\"https://img.alicdn.com/s1_!!2.jpg\",\"//img.alicdn.com/s2.jpg\"]}}}}};"
        "window.__ICE_APP_CONTEXT__=b;})();</script>");
    const struct
    {
        const char* label;
        QString page;
        QStringList urls;
        QStringList names;
    } cases[] = {
        {"thumbnails and a description",
         thumbnails,
         {QStringLiteral("https://img.alicdn.com/p1.jpg"),
          QStringLiteral("https://img.alicdn.com/p2.png"),
          QStringLiteral("https://img.alicdn.com/d1.jpg")},
         {QStringLiteral("主图_1.jpg"), QStringLiteral("主图_2.jpg"),
          QStringLiteral("描述_1.jpg")}},
        {"script data only",
         scriptOnly,
         {QStringLiteral("https://img.alicdn.com/s1_!!2.jpg"),
          QStringLiteral("https://img.alicdn.com/s2.jpg")},
         {QStringLiteral("主图_1.jpg"), QStringLiteral("主图_2.jpg")}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        ResetTask();
        m_core.m_nDownState = JOB_RUNNING;
        ServeUtf8(kItem, QStringLiteral("<html>%1</html>").arg(c.page));
        const qsizetype before = m_port.Messages().size();
        Read();
        EXPECT_EQ(Urls(), c.urls);
        EXPECT_EQ(Names(), c.names);
        // In this mode even the page without a description address brings no message, as its
        // script data gave the pictures.
        EXPECT_EQ(m_port.Messages().size(), before);
    }
    // Counted over both cases: the first page asks for the description once, the second has no
    // address to ask for.
    EXPECT_EQ(https.Server().Requests(description), 1);
}

TEST(DescriptionPictures, AddressesInPageOrder)
{
    const QString base = QStringLiteral("http://dsc.example/desc/7.js");
    // Seven img tags, and seven results in the same order. The second, in capitals, is completed
    // from the base's host. The third has no src, the fourth holds inline data and the fifth is in
    // single quotes: each gives an empty string, so later pictures keep their place. The seventh
    // sits in script text, and its escaped quotes and slashes are undone.
    const QString document =
        QStringLiteral("<p><img src=\"http://a.example/1.jpg\"><IMG SRC=\"/rel/2.jpg\"><img alt=x>"
                       "<img src=\"data:image/png;base64,AAAA\"><img src='single.jpg'><img "
                       "src=\"https://b.example/5.jpg?x=1&y=2\"></p>var d={\"content\":\"<img "
                       "src=\\\"http:\\/\\/c.example\\/7.jpg\\\">\"}");
    EXPECT_EQ(DescriptionPictureAddresses(document, base),
              (QStringList{QStringLiteral("http://a.example/1.jpg"),
                           QStringLiteral("http://dsc.example/rel/2.jpg"), QString(), QString(),
                           QString(), QStringLiteral("https://b.example/5.jpg?x=1&y=2"),
                           QStringLiteral("http://c.example/7.jpg")}));
}

} // namespace
