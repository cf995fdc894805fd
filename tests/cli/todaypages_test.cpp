// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/headless.h"

#include <chrono>
#include <thread>

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "net/urlsource.h"
#include "settings/programoptions.h"
#include "settings/softdata.h"
#include "tests/cli/headlesstestfixture.h"
#include "tests/support/dataservice.h"
#include "tests/support/httpsshops.h"

namespace
{

// A whole shop in the forms shops serve today, over https through the proxy,
// listed and downloaded by a headless run in today's mode.
class TodayShopTest : public HeadlessRunTest
{
protected:
    // Routes a page under its full https address. toStdString encodes it as UTF-8 whatever type
    // says, so a charset named in type has to be utf-8; the GBK listing is therefore routed
    // directly, with its bytes already converted.
    void ServeHttps(const std::string& address, const QString& page, const char* type)
    {
        m_https.Server().Route(address, TestHttpServer::Body(page.toStdString(), type));
    }

    // A file that can't be opened reads as empty. The bodies compared with it are not empty, so a
    // missing picture fails the comparison like a wrong one does.
    QByteArray FileBytes(const QString& path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Built from the base fixture's m_dir, which exists by then because base class members are
    // initialised before those of the derived class.
    HttpsShops m_https{m_dir.path()};
};

// Both runs read the same routes: the first only lists, the second stores into a folder of its
// own. The expected values tie each form of the pages to one visible result, so a form that is no
// longer understood shows up as a missing line, folder or picture.
TEST_F(TodayShopTest, AShopInTodaysFormsIsListedAndDownloaded)
{
    ASSERT_TRUE(m_https.Error().isEmpty()) << m_https.Error().toStdString();
    // The listing: scheme-less item addresses, lazy thumbnails, titles and
    // the seller's nickname as character references.
    m_https.Server().Route(
        "https://shop5.taobao.com/?search=y&viewType=grid&pageNum=1",
        TestHttpServer::Body(
            Std(WideToGbk(
                TodayListingPage({{QStringLiteral("51"), QStringLiteral("&#26032;&#27454;连衣裙"),
                                   QStringLiteral("3")},
                                  {QStringLiteral("52"), QStringLiteral("&#x886C;&#x886B;"),
                                   QStringLiteral("4")}})
                    .replace(QStringLiteral("'%E5%B0%8F%E5%BA%97'"),
                             QStringLiteral("'&#23567;&#24215;'")))),
            "text/html; charset=GBK"));
    // Item 51: thumbnails in data-src beside a webp src, the description
    // without a scheme, its pictures inside a script string.
    ServeHttps(
        "https://item.taobao.com/item.htm?id=51",
        QStringLiteral("<html><script>var g_config = {descUrl : location.protocol==='http:' ? "
                       "'//dscnew.taobao.com/i1/51.desc' : '//descnew.taobao.com/i1/51.desc'};"
                       "</script><ul id=\"J_UlThumb\"><li><img "
                       "data-src=\"//img.alicdn.com/i1/p51a.jpg_50x50.jpg\" "
                       "src=\"//img.alicdn.com/i1/p51a.jpg_50x50.jpg_.webp\"></li><li><img "
                       "data-src=\"//img.alicdn.com/i1/p51b.jpg_50x50.jpg\"></li></ul></html>"),
        "text/html; charset=utf-8");
    // Only the first of the two addresses in item 51's descUrl is routed. d51.jpg is named nowhere
    // but in this answer, so 描述_1.jpg below shows that the run took that address and read the
    // picture out of the escaped script string.
    ServeHttps(
        "https://dscnew.taobao.com/i1/51.desc",
        QStringLiteral("var desc=\"<p><img src=\\\"https://img.alicdn.com/d51.jpg\\\"></p>\";"),
        "application/javascript");
    // Item 52: no thumbnails and no description; the pictures in script data.
    ServeHttps("https://item.taobao.com/item.htm?id=52",
               QStringLiteral("<html><script>g_config = {idata:{item:{auctionImages    : "
                              "[\"//img.alicdn.com/i2/s52_!!1.jpg\"]}}};</script></html>"),
               "text/html; charset=utf-8");
    // The full-size addresses are routed, not the thumbnails': p51a.jpg_50x50.jpg has to be cut
    // back to p51a.jpg before it is found. Each body is the picture's own path, so the bytes of a
    // stored file tell which address it came from.
    for (const char* picture : {"i1/p51a.jpg", "i1/p51b.jpg", "d51.jpg", "i2/s52_!!1.jpg"})
        ServeHttps(std::string("https://img.alicdn.com/") + picture, QString::fromLatin1(picture),
                   "image/jpeg");
    QTemporaryDir save;

    // The extra output on failure is the run's error text, the quickest way to see why the status
    // differs.
    EXPECT_EQ(Run({QStringLiteral("--today"), QStringLiteral("--list-only"),
                   QStringLiteral("https://shop5.taobao.com/")}),
              HEADLESS_DONE)
        << m_err.toStdString();
    // The whole output is compared, so order, numbering, tabs and line ends count too. The
    // references come out decoded: &#26032;&#27454;连衣裙 is listed as 新款连衣裙, and &#x886C;&#x886B; as
    // 衬衫, which covers the decimal and the hexadecimal form.
    EXPECT_EQ(m_out, QStringLiteral("0001\t新款连衣裙\thttps://item.taobao.com/item.htm?id=51\n"
                                    "0002\t衬衫\thttps://item.taobao.com/item.htm?id=52\n"));

    EXPECT_EQ(Run({QStringLiteral("--today"), QStringLiteral("--save"), save.path(),
                   QStringLiteral("https://shop5.taobao.com/")}),
              HEADLESS_DONE)
        << m_err.toStdString();
    // The outer folder is the seller's nickname after decoding: &#23567;&#24215; in the listing
    // becomes 小店.
    const QDir shop(save.filePath(QStringLiteral("小店/首页女装")));
    const struct
    {
        // UTF-8 bytes, so it has to go through fromUtf8 to become the folder's name; fromLatin1
        // would garble it.
        const char* item;
        // In the order entryList gives when sorting by name: pic.xaj first, then 主图 before 描述.
        QStringList files;
        // Expected contents of the pictures only. pic.xaj has no entry here, so bodies[0] belongs
        // to files[1].
        QStringList bodies;
    } items[] = {
        {"新款连衣裙",
         {QStringLiteral("pic.xaj"), QStringLiteral("主图_1.jpg"), QStringLiteral("主图_2.jpg"),
          QStringLiteral("描述_1.jpg")},
         {QStringLiteral("i1/p51a.jpg"), QStringLiteral("i1/p51b.jpg"), QStringLiteral("d51.jpg")}},
        {"衬衫",
         {QStringLiteral("pic.xaj"), QStringLiteral("主图_1.jpg")},
         {QStringLiteral("i2/s52_!!1.jpg")}},
    };
    for (const auto& item : items)
    {
        SCOPED_TRACE(item.item);
        const QDir folder(shop.filePath(QString::fromUtf8(item.item)));
        // Lists what is really in the folder, so a surplus file fails the comparison as much as a
        // missing one.
        const QStringList files = folder.entryList(QDir::Files, QDir::Name);
        EXPECT_EQ(files, item.files);
        // Starts at 1 to pass over pic.xaj. Both bounds are needed because EXPECT_EQ above doesn't
        // stop the test: with a file too few or too many, the loop ends early instead of indexing
        // past either list. For item 51, files[3] is compared with bodies[2], d51.jpg.
        for (qsizetype n = 1; n < files.size() && n <= item.bodies.size(); ++n)
            EXPECT_EQ(FileBytes(folder.filePath(files[n])), item.bodies[n - 1].toLatin1());
    }
    EXPECT_TRUE(m_err.contains(QStringLiteral("下载完毕")));
    // Everything went over https: nothing reached the plain proxy.
    EXPECT_EQ(m_server.Requests(), 0);

    // Without today's mode the same address is refused, with the hint.
    EXPECT_EQ(Run({QStringLiteral("--list-only"), QStringLiteral("https://shop5.taobao.com/")}),
              HEADLESS_PROBLEM);
    // The hint has to give both the option's Chinese wording and the switch that turns the mode on
    // for a headless run.
    EXPECT_TRUE(m_err.contains(QStringLiteral("读取新版页面")));
    EXPECT_TRUE(m_err.contains(QStringLiteral("--today")));
}

// A shop whose data service asks for a check ends the run with status 3 and
// the page to open in the login window, run after run, until the check is
// passed there; the next run lists the shop.
class TodayShopCheckTest : public HeadlessRunTest
{
protected:
    // Has to stay the first of these three members. They are initialised in the order they are
    // declared, and both m_https and m_service take this string in their initialisers.
    const QString m_strDataHost = QStringLiteral("h5api.m.taobao.com");
    HttpsShops m_https{m_dir.path(), {m_strDataHost}};
    DataServiceStandIn m_service{m_https.Server(), m_strDataHost};
};

// Four steps with the same arguments: two runs that meet the check, the check passed, and a run
// that lists. Only the state of the check changes between them, so it alone accounts for the
// different status.
TEST_F(TodayShopCheckTest, ACheckEndsTheRunWithItsOwnStatusAndAddress)
{
    ASSERT_TRUE(m_https.Error().isEmpty()) << m_https.Error().toStdString();
    // The page holds the shop's numbers but no items, so the item listed at the end can only come
    // from the data call.
    m_https.Server().Route("https://shop9.taobao.com/?search=y&viewType=grid&pageNum=1",
                           TestHttpServer::Body("<html><meta name=\"microscope-data\" "
                                                "content=\"shopId=9;userid=99;\"></html>",
                                                "text/html; charset=utf-8"));
    const QString api = QStringLiteral("mtop.taobao.shop.simple.fetch");
    // The handler takes api by value: m_service belongs to the fixture and outlives this
    // function's locals, so a reference could be left dangling.
    m_service.Serve(api, QStringLiteral("1.0"),
                    [api](const QJsonObject&)
                    {
                        return DataServiceStandIn::Success(
                            api, QStringLiteral("1.0"),
                            R"({"itemInfoDTO":{"totalCnt":1,"data":[{"itemId":5,"title":"帽子",)"
                            R"("itemUrl":"https://item.taobao.com/item.htm?id=5"}]}})");
                    });
    // The port and the doubled slash are part of the case: the address is expected in the error
    // text exactly as the service gave it, not tidied up.
    const QString check = QStringLiteral("https://h5api.m.taobao.com:443//h5/") + api +
                          QStringLiteral("/1.0/_____tmd_____/punish?x5step=2");
    m_service.CheckNext(check);
    const QStringList arguments = {QStringLiteral("--today"), QStringLiteral("--list-only"),
                                   QStringLiteral("https://shop9.taobao.com/")};
    EXPECT_EQ(Run(arguments), HEADLESS_CHECK);
    EXPECT_TRUE(m_err.contains(check)) << m_err.toStdString();
    // A run stopped by a check prints no part of a list, so a script reading the output can't take
    // it for a short shop.
    EXPECT_TRUE(m_out.isEmpty());
    // Running again must not count as passing the check.
    EXPECT_EQ(Run(arguments), HEADLESS_CHECK);

    // The user passes the check in the window's login window, whose browser
    // shares the program's cookie file.
    CUrlSource browser;
    ASSERT_TRUE(browser.Fetch(ST_HTTPREQUEST(check, QString(), 20000), 0));
    EXPECT_EQ(Run(arguments), HEADLESS_DONE) << m_err.toStdString();
    EXPECT_EQ(m_out, QStringLiteral("0001\t帽子\thttps://item.taobao.com/item.htm?id=5\n"));
}

// Whatever form a check takes, the run ends with status 3 and names the page
// to pass it on: the check's page when it is one of the sites' own, else the
// shop's own page, never one from elsewhere.
TEST_F(TodayShopCheckTest, EveryFormOfACheckEndsTheRunNamingItsPage)
{
    ASSERT_TRUE(m_https.Error().isEmpty()) << m_https.Error().toStdString();
    const QString shop = QStringLiteral("https://shop9.taobao.com/");
    // The shop's own page as the listing names it.
    const QString shopPage = QStringLiteral("https://shop9.taobao.com/?search=y");
    m_https.Server().Route("https://shop9.taobao.com/?search=y&viewType=grid&pageNum=1",
                           TestHttpServer::Body("<html><meta name=\"microscope-data\" "
                                                "content=\"shopId=9;userid=99;\"></html>",
                                                "text/html; charset=utf-8"));
    const QString api = QStringLiteral("mtop.taobao.shop.simple.fetch");
    m_service.Serve(api, QStringLiteral("1.0"),
                    [api](const QJsonObject&)
                    {
                        return DataServiceStandIn::Success(api, QStringLiteral("1.0"),
                                                           R"({"itemInfoDTO":{"data":[]}})");
                    });
    // The address comes from a stored answer, under data and url. If the file or a field is
    // missing, this chain yields an empty string without an error; the case still fails then,
    // since the lines searched below hold no empty one.
    const QString deny =
        QJsonDocument::fromJson(ReadRealPage(QStringLiteral("taobao-punish-deny-2024-1.json")))
            .object()
            .value(u"data")
            .toObject()
            .value(u"url")
            .toString();
    // The last two cases contain taobao.com in places that don't make it the site: at the start of
    // another host's name, and in the query. Searching the address for that text would accept
    // both; only the end of the host's name tells them apart.
    const struct
    {
        const char* label;
        // What the service gives as the check's page; one case holds text that is no address at
        // all.
        QString check;
        bool bSentOn; // the call is sent on to the page, not answered
        // Has to appear as a complete line of the error text.
        QString named;
    } cases[] = {
        {"its page in the answer",
         QStringLiteral("https://h5api.m.taobao.com/_____tmd_____/punish?x5=1"), false,
         QStringLiteral("https://h5api.m.taobao.com/_____tmd_____/punish?x5=1")},
        {"sent on to the page that denies", deny, true, deny},
        {"sent on to the punish host",
         QStringLiteral("https://punish.taobao.com/punish?x5secdata=c"), true,
         QStringLiteral("https://punish.taobao.com/punish?x5secdata=c")},
        {"its page blanked", QStringLiteral("<挑战 URL 已脱敏>"), false, shopPage},
        {"its page over http",
         QStringLiteral("http://h5api.m.taobao.com/_____tmd_____/punish?x5=1"), false, shopPage},
        {"its page on a look-alike host",
         QStringLiteral("https://taobao.com.evil.example/_____tmd_____/punish"), false, shopPage},
        {"its page elsewhere, a site named in the query",
         QStringLiteral("https://evil.example/?taobao.com"), false, shopPage},
    };
    const QStringList arguments = {QStringLiteral("--today"), QStringLiteral("--list-only"), shop};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        // No check is passed between cases, so each depends on the one armed here being the one
        // its run meets.
        if (c.bSentOn)
            m_service.SendNextToCheck(c.check);
        else
            m_service.CheckNext(c.check);
        EXPECT_EQ(Run(arguments), HEADLESS_CHECK) << m_err.toStdString();
        // Compared line by line because shopPage is the beginning of the address the listing is
        // fetched from. A plain search would also be satisfied by that longer address, with
        // &viewType=grid behind it.
        const QStringList lines = m_err.split(u'\n', Qt::SkipEmptyParts);
        EXPECT_TRUE(lines.contains(c.named)) << m_err.toStdString();
        // Bears on the two cases with a foreign host: the rejected address may not turn up in any
        // message, not even beside the shop's page.
        EXPECT_FALSE(m_err.contains(QStringLiteral("evil.example"))) << m_err.toStdString();
    }

    // The shop's page itself sent on to a punish page: the same.
    const std::string punish = "https://punish.tmall.com/?action=captcha&uuid=d";
    m_https.Server().Route(punish, TestHttpServer::Body("<html>验证</html>", "text/html"));
    // The same address as at the top of the test, now answered with a redirect in place of the
    // shop's page.
    m_https.Server().Route("https://shop9.taobao.com/?search=y&viewType=grid&pageNum=1",
                           TestHttpServer::Redirect(punish));
    EXPECT_EQ(Run(arguments), HEADLESS_CHECK) << m_err.toStdString();
    EXPECT_TRUE(m_err.split(u'\n', Qt::SkipEmptyParts).contains(QString::fromStdString(punish)))
        << m_err.toStdString();
}

// A whole shop of today, headless: three list pages through the shop's data
// calls, five items through theirs, a check at the third item. The run stores
// items 1 and 2 in the shop's folder (named by the shop call), stops with
// status 3 and the check's page; once the check is
// passed in the window's login window, the next run (with 不下载以前下载过的
// 图片) stores the rest and fetches nothing of the first two again.
TEST_F(TodayShopCheckTest, AWholeShopStopsAtACheckAndTheNextRunCompletesIt)
{
    ASSERT_TRUE(m_https.Error().isEmpty()) << m_https.Error().toStdString();
    {
        // The data calls' pace shortened through the setting.
        ST_PROGRAMOPTIONS options = ReadProgramOptions(AppDir());
        // The gap and the jitter are both set to 0, since either alone would still leave waits
        // between the many calls of two runs. The options are read first and saved back whole, so
        // the others keep their values.
        options.nDataGapMs = 0;
        options.nDataJitterMs = 0;
        ASSERT_TRUE(SaveProgramOptions(options, AppDir()));
        ST_SOFTDATA settings{};
        LoadSettings(settings, AppDir());
        // Sets one bit and keeps the other flags as loaded. The counts at the end of the test
        // depend on it: without it the second run would have no reason to leave out items 1 and 2.
        settings.saveSet[kSiteTaobao].wFlags |= SAVE_SKIPDONE;
        // Has to be saved before the first Run, like the options above, to apply to it.
        ASSERT_TRUE(SaveSettings(settings, AppDir()));
    }
    m_https.Server().Route("https://shop9.taobao.com/?search=y&viewType=grid&pageNum=1",
                           TestHttpServer::Body("<html><meta name=\"microscope-data\" "
                                                "content=\"shopId=9;userid=99;\"></html>",
                                                "text/html; charset=utf-8"));
    // Gives the entries joined by commas but without the brackets, which the callers put around
    // them. Every %1 is filled with the same number: {1, 2} gives items 9001 and 9002, titled 宝贝1
    // and 宝贝2.
    const auto itemsOf = [](std::initializer_list<int> numbers)
    {
        QStringList items;
        for (const int n : numbers)
            items.append(QStringLiteral(R"({"itemId":900%1,"title":"宝贝%1",)"
                                        R"("itemUrl":"https://item.taobao.com/item.htm?id=900%1"})")
                             .arg(n));
        return items.join(u',').toUtf8();
    };
    const QString first = QStringLiteral("mtop.taobao.shop.simple.fetch");
    const QString next = QStringLiteral("mtop.taobao.shop.simple.item.fetch");
    m_service.Serve(
        first, QStringLiteral("1.0"),
        [=](const QJsonObject&)
        {
            // Announces 5 items but holds 2, which is what makes the run ask for further pages.
            // shopName is the only place the shop's name is given, so the folder 九号店 proves it was
            // read from here.
            return DataServiceStandIn::Success(
                first, QStringLiteral("1.0"),
                R"({"signInfoDTO":{"shopName":"九号店"},"itemInfoDTO":{"totalCnt":5,"data":[)" +
                    itemsOf({1, 2}) + "]}}");
        });
    m_service.Serve(next, QStringLiteral("1.0"),
                    [=](const QJsonObject& data)
                    {
                        // Page 2 holds items 3 and 4; any other number gets item 5. toInt yields 0
                        // for a value that isn't a JSON number, so a page sent as a string would
                        // be answered with item 5 as well.
                        const int page = data.value(u"page").toInt();
                        return DataServiceStandIn::Success(
                            next, QStringLiteral("1.0"),
                            R"({"totalCnt":5,"data":[)" +
                                (page == 2 ? itemsOf({3, 4}) : itemsOf({5})) + "]}");
                    });
    const QString itemCall = QStringLiteral("mtop.taobao.pcdetail.data.get");
    m_service.Serve(itemCall, QStringLiteral("1.0"),
                    [=](const QJsonObject& data)
                    {
                        // The picture's address is made from the id in the call: "9003" leads to
                        // //img.alicdn.com/9003.jpg. The id has to be a JSON string, as toString
                        // gives an empty one for a number.
                        return DataServiceStandIn::Success(
                            itemCall, QStringLiteral("1.0"),
                            QStringLiteral(R"({"item":{"images":["//img.alicdn.com/%1.jpg"]}})")
                                .arg(data.value(u"id").toString())
                                .toUtf8());
                    });
    // Answered with an empty object, so the items have no description pictures and one main
    // picture each. This call is served as version 7.0, the others as 1.0.
    const QString descriptionCall = QStringLiteral("mtop.taobao.detail.getdesc");
    m_service.Serve(
        descriptionCall, QStringLiteral("7.0"),
        [=](const QJsonObject&)
        { return DataServiceStandIn::Success(descriptionCall, QStringLiteral("7.0"), "{}"); });
    for (int n = 1; n <= 5; ++n)
    {
        const std::string address = "https://img.alicdn.com/900" + std::to_string(n) + ".jpg";
        // Each picture's body is its own address, which lets stored() notice a picture saved under
        // the wrong item.
        m_https.Server().Route(address, TestHttpServer::Body(address, "image/jpeg"));
    }
    const QString check = QStringLiteral("https://h5api.m.taobao.com/_____tmd_____/punish?x5=3");
    // The check is tied to what a call contains, not to how many came before, so it meets item 3
    // whatever list calls precede it.
    m_service.CheckCallsWith(R"("id":"9003")", check);
    QTemporaryDir save;
    const QStringList arguments = {QStringLiteral("--today"), QStringLiteral("--save"), save.path(),
                                   QStringLiteral("https://shop9.taobao.com/")};
    // True only if the picture is there and holds its own address; a missing file and wrong bytes
    // both give false.
    const auto stored = [&](int n)
    {
        QFile file(save.filePath(QStringLiteral("九号店/宝贝%1/主图_1.jpg").arg(n)));
        return file.open(QIODevice::ReadOnly) &&
               file.readAll() == QStringLiteral("https://img.alicdn.com/900%1.jpg").arg(n).toUtf8();
    };

    EXPECT_EQ(Run(arguments), HEADLESS_CHECK) << m_err.toStdString();
    EXPECT_TRUE(m_err.contains(check)) << m_err.toStdString();
    EXPECT_TRUE(stored(1) && stored(2));
    // Item 3 leaves no folder behind, not even an empty one that could pass for a finished item.
    EXPECT_FALSE(QDir(save.filePath(QStringLiteral("九号店/宝贝3"))).exists());

    CUrlSource browser;
    ASSERT_TRUE(browser.Fetch(ST_HTTPREQUEST(check, QString(), 20000), 0));
    EXPECT_EQ(Run(arguments), HEADLESS_DONE) << m_err.toStdString();
    for (int n = 1; n <= 5; ++n)
        EXPECT_TRUE(stored(n)) << n;
    // Counted over both runs. The files alone couldn't show this, as a second download would write
    // the same bytes: 9001 is fetched by the first run and skipped by the next, 9005 is fetched by
    // the second run only.
    EXPECT_EQ(m_https.Server().Requests("https://img.alicdn.com/9001.jpg"), 1);
    EXPECT_EQ(m_https.Server().Requests("https://img.alicdn.com/9005.jpg"), 1);
}

// A shop of today whose page names it only in its title, and whose data
// answer gives no name: run after run its pictures go to one folder, the
// shop's name.
TEST_F(TodayShopCheckTest, AShopOfTodayKeepsOneFolderRunAfterRun)
{
    ASSERT_TRUE(m_https.Error().isEmpty()) << m_https.Error().toStdString();
    {
        ST_PROGRAMOPTIONS options = ReadProgramOptions(AppDir());
        options.nDataGapMs = 0;
        options.nDataJitterMs = 0;
        ASSERT_TRUE(SaveProgramOptions(options, AppDir()));
    }
    // The folder expected below is 八号店, so the part of the title from the dash on, -淘宝网, has to be
    // dropped.
    m_https.Server().Route("https://shop8.taobao.com/?search=y&viewType=grid&pageNum=1",
                           TestHttpServer::Body("<html><head><title>八号店-淘宝网</title>"
                                                "<meta name=\"microscope-data\" "
                                                "content=\"shopId=8;userid=88;\"></head></html>",
                                                "text/html; charset=utf-8"));
    const QString first = QStringLiteral("mtop.taobao.shop.simple.fetch");
    m_service.Serve(first, QStringLiteral("1.0"),
                    [=](const QJsonObject&)
                    {
                        // Has no signInfoDTO, unlike the answer for the shop above, so the title
                        // is the only source of the name.
                        return DataServiceStandIn::Success(
                            first, QStringLiteral("1.0"),
                            R"({"itemInfoDTO":{"totalCnt":1,"data":[{"itemId":8001,"title":"帽子",)"
                            R"("itemUrl":"https://item.taobao.com/item.htm?id=8001"}]}})");
                    });
    const QString itemCall = QStringLiteral("mtop.taobao.pcdetail.data.get");
    m_service.Serve(itemCall, QStringLiteral("1.0"),
                    [=](const QJsonObject&)
                    {
                        return DataServiceStandIn::Success(
                            itemCall, QStringLiteral("1.0"),
                            R"({"item":{"images":["//img.alicdn.com/8001.jpg"]}})");
                    });
    const QString descriptionCall = QStringLiteral("mtop.taobao.detail.getdesc");
    m_service.Serve(
        descriptionCall, QStringLiteral("7.0"),
        [=](const QJsonObject&)
        { return DataServiceStandIn::Success(descriptionCall, QStringLiteral("7.0"), "{}"); });
    m_https.Server().Route("https://img.alicdn.com/8001.jpg",
                           TestHttpServer::Body("hat", "image/jpeg"));
    // Created outside the loop so that the second run finds the first one's folder and has to use
    // it again.
    QTemporaryDir save;
    const QStringList arguments = {QStringLiteral("--today"), QStringLiteral("--save"), save.path(),
                                   QStringLiteral("https://shop8.taobao.com/")};
    for (int run = 1; run <= 2; ++run)
    {
        SCOPED_TRACE(run);
        EXPECT_EQ(Run(arguments), HEADLESS_DONE) << m_err.toStdString();
        // The complete list of folders is compared: a second folder after run 2 fails here even if
        // 八号店 is still among them.
        EXPECT_EQ(QDir(save.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("八号店")});
        EXPECT_TRUE(QFile::exists(save.filePath(QStringLiteral("八号店/帽子/主图_1.jpg"))));
        // A second later a folder named by the time would be another one.
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    }
}

} // namespace
