// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/headless.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <map>
#include <thread>
#include <utility>
#include <vector>

#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>

#include "net/urlsource.h"
#include "settings/programoptions.h"
#include "tests/cli/headlesstestfixture.h"
#include "tests/support/dataservice.h"
#include "tests/support/httpsshops.h"

namespace
{

struct ShopItem
{
    QString id;
    QString title;
};

// Every file below a folder by its path there, with its bytes.
std::map<QString, QByteArray> FilesBelow(const QString& folder)
{
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
    {
        QFile file(it.next());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        files[QDir(folder).relativeFilePath(file.fileName())] = file.readAll();
    }
    return files;
}

// Batches of shops in the older forms, at no pace and no pause between
// shops: shopN.taobao.com lists its items on one page, and each item has a
// main picture and a description picture.
class BatchTest : public HeadlessRunTest
{
protected:
    void SetUp() override
    {
        HeadlessRunTest::SetUp();
        ST_PROGRAMOPTIONS options;
        options.nDataGapMs = 0;
        options.nDataJitterMs = 0;
        options.nBatchPauseMs = 0;
        options.nBatchJitterMs = 0;
        ASSERT_TRUE(SaveProgramOptions(options, AppDir()));
    }

    void ServeShop(int shop, const QString& nick, const std::vector<ShopItem>& items)
    {
        std::vector<ListingItem> listed;
        for (const ShopItem& item : items)
        {
            listed.push_back({item.id, item.title, QStringLiteral("1")});
            ServeGbk(ItemPage(item.id),
                     QStringLiteral("<html><script>d={descUrl:\"http://dsc.example/%1.js\"}"
                                    "</script><ul id=\"J_UlThumb\"><li><img "
                                    "src=\"http://img.example/%1m.jpg_60x60.jpg\"></li></ul>"
                                    "</html>")
                         .arg(item.id));
            ServeGbk("http://dsc.example/" + item.id.toStdString() + ".js",
                     QStringLiteral("var desc='<img src=\"http://img.example/%1d.jpg\">';")
                         .arg(item.id));
            for (const char* kind : {"m", "d"})
            {
                const std::string picture = Picture(item.id, kind);
                m_server.Route(picture, TestHttpServer::Body(picture, "image/jpeg"));
            }
        }
        ServeGbk(ShopAddress(shop).toStdString() + "?search=y&viewType=grid&pageNum=1",
                 ListingPage(listed, false, QStringLiteral("'%1'").arg(nick)));
    }

    static QString ShopAddress(int shop)
    {
        return QStringLiteral("http://shop%1.taobao.com/").arg(shop);
    }
    static std::string ItemPage(const QString& id)
    {
        return "http://item.taobao.com/item.htm?id=" + id.toStdString();
    }
    static std::string Picture(const QString& id, const char* kind)
    {
        return "http://img.example/" + id.toStdString() + kind + ".jpg";
    }

    // The item pages and pictures the server was asked for.
    int ItemRequests(const QStringList& ids) const
    {
        int requests = 0;
        for (const QString& id : ids)
            requests += m_server.Requests(ItemPage(id)) + m_server.Requests(Picture(id, "m")) +
                        m_server.Requests(Picture(id, "d"));
        return requests;
    }

    QString WriteBatch(const QByteArray& text)
    {
        const QString path = m_dir.filePath(QStringLiteral("shops.txt"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        return path;
    }

    QString BatchLog() const
    {
        QFile log(m_dir.filePath(QStringLiteral("batch.log")));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }
};

TEST_F(BatchTest, ABatchIsRefusedBesideAnAddressOrWithoutItsFile)
{
    const QStringList bad[] = {
        {QStringLiteral("--batch"), WriteBatch("http://shop3.taobao.com/\n"),
         QStringLiteral("http://shop3.taobao.com/")},
        {QStringLiteral("--batch"), WriteBatch("http://shop3.taobao.com/\n"),
         QStringLiteral("--items"), QStringLiteral("1")},
        {QStringLiteral("--batch"), WriteBatch("http://shop3.taobao.com/\n"),
         QStringLiteral("--list-only")},
        {QStringLiteral("--batch"), m_dir.filePath(QStringLiteral("missing.txt"))},
    };
    for (const QStringList& arguments : bad)
    {
        EXPECT_EQ(Run(arguments), HEADLESS_USAGE) << arguments.join(u' ').toStdString();
        EXPECT_TRUE(m_out.isEmpty());
    }
    EXPECT_EQ(m_server.Requests(), 0);
}

// Two shops and a line that names none: the bad line is told by its number
// and skipped, each shop is stored as a single run stores it, and the
// summary, printed and kept in batch.log, names every line. The bad line
// makes the status 1.
TEST_F(BatchTest, AWholeBatchStoresEachShopAsASingleRunWould)
{
    ServeShop(3, QStringLiteral("alpha"),
              {{QStringLiteral("31"), QStringLiteral("围巾")},
               {QStringLiteral("32"), QStringLiteral("手套")}});
    ServeShop(4, QStringLiteral("beta"),
              {{QStringLiteral("41"), QStringLiteral("帽子")},
               {QStringLiteral("42"), QStringLiteral("袜子")}});
    const QString batch = WriteBatch("# suppliers\r\nhttp://shop3.taobao.com/\r\n\r\n"
                                     "not a shop\r\nhttp://shop4.taobao.com/\r\n");
    QTemporaryDir save;
    EXPECT_EQ(Run({QStringLiteral("--save"), save.path(), QStringLiteral("--batch"), batch}),
              HEADLESS_PROBLEM)
        << m_err.toStdString();
    EXPECT_TRUE(m_err.contains(QStringLiteral("第4行不是店铺、宝贝或货源地址，已跳过：not a shop")))
        << m_err.toStdString();
    EXPECT_TRUE(m_err.contains(QStringLiteral("第2/2个店铺：http://shop4.taobao.com/")));
    const QStringList summary = {
        QStringLiteral("第2行 http://shop3.taobao.com/：列出2个图集，保存2个图集、4张图片，0个"
                       "图集失败"),
        QStringLiteral("第4行 not a shop：不是店铺、宝贝或货源地址"),
        QStringLiteral("第5行 http://shop4.taobao.com/：列出2个图集，保存2个图集、4张图片，0个"
                       "图集失败"),
    };
    EXPECT_EQ(m_out, summary.join(u'\n') + u'\n');
    const QString log = BatchLog();
    EXPECT_TRUE(log.startsWith(QStringLiteral("== "))) << log.toStdString();
    EXPECT_TRUE(log.contains(batch));
    EXPECT_TRUE(log.contains(summary.join(u'\n'))) << log.toStdString();

    // The same shops, each in a single run of its own.
    QTemporaryDir single;
    for (const int shop : {3, 4})
        EXPECT_EQ(Run({QStringLiteral("--save"), single.path(), ShopAddress(shop)}), HEADLESS_DONE)
            << m_err.toStdString();
    const std::map<QString, QByteArray> stored = FilesBelow(save.path());
    EXPECT_EQ(stored, FilesBelow(single.path()));
    EXPECT_EQ(stored.size(), 12u);
    EXPECT_EQ(stored.count(QStringLiteral("beta/首页女装/袜子/描述_1.jpg")), 1u);

    // The next run appends a block of its own.
    Run({QStringLiteral("--save"), save.path(), QStringLiteral("--batch"), batch});
    EXPECT_EQ(BatchLog().count(QStringLiteral("第5行 http://shop4.taobao.com/")), 2);
}

// A second run with --new-only reads no item that the first one stored: no
// item page, no picture; the one item a shop added since is read and stored.
// A run that finds nothing new has read every address: status 0.
TEST_F(BatchTest, OnlyNewReadsTheNewItemsAlone)
{
    ServeShop(3, QStringLiteral("alpha"),
              {{QStringLiteral("31"), QStringLiteral("围巾")},
               {QStringLiteral("32"), QStringLiteral("手套")}});
    ServeShop(4, QStringLiteral("beta"), {{QStringLiteral("41"), QStringLiteral("帽子")}});
    const QString batch = WriteBatch("http://shop3.taobao.com/\nhttp://shop4.taobao.com/\n");
    QTemporaryDir save;
    const QStringList arguments = {QStringLiteral("--save"), save.path(),
                                   QStringLiteral("--new-only"), QStringLiteral("--batch"), batch};
    ASSERT_EQ(Run(arguments), HEADLESS_DONE) << m_err.toStdString();
    const QStringList stored = {QStringLiteral("31"), QStringLiteral("32"), QStringLiteral("41")};
    const int requests = ItemRequests(stored);
    EXPECT_EQ(requests, 9);

    ServeShop(4, QStringLiteral("beta"),
              {{QStringLiteral("43"), QStringLiteral("外套")},
               {QStringLiteral("41"), QStringLiteral("帽子")}});
    EXPECT_EQ(Run(arguments), HEADLESS_DONE) << m_err.toStdString();
    EXPECT_EQ(ItemRequests(stored), requests);
    EXPECT_EQ(ItemRequests({QStringLiteral("43")}), 3);
    EXPECT_TRUE(QFile::exists(save.filePath(QStringLiteral("beta/首页女装/外套/pic.xaj"))));
    EXPECT_EQ(m_out, QStringLiteral("第1行 http://shop3.taobao.com/：列出2个图集，保存0个图集、0张"
                                    "图片，0个图集失败\n"
                                    "第2行 http://shop4.taobao.com/：列出2个图集，保存1个图集、2张"
                                    "图片，0个图集失败\n"));

    EXPECT_EQ(Run(arguments), HEADLESS_DONE) << m_err.toStdString();
    EXPECT_EQ(ItemRequests(stored + QStringList{QStringLiteral("43")}), requests + 3);
}

// A signal during the pause between two shops of a site ends the pause at
// once and the batch with it: the second shop is never listed. (The pause
// is an hour: a pause that did not end would hold the test.)
TEST_F(BatchTest, ASignalEndsThePauseBetweenShopsAtOnce)
{
    ST_PROGRAMOPTIONS options = ReadProgramOptions(AppDir());
    options.nBatchPauseMs = 3600000;
    ASSERT_TRUE(SaveProgramOptions(options, AppDir()));
    ServeShop(3, QStringLiteral("alpha"), {{QStringLiteral("31"), QStringLiteral("围巾")}});
    ServeShop(4, QStringLiteral("beta"), {{QStringLiteral("41"), QStringLiteral("帽子")}});
    const QString batch = WriteBatch("http://shop3.taobao.com/\nhttp://shop4.taobao.com/\n");
    QTemporaryDir save;
    // The signal comes once the first shop's item is stored.
    std::atomic<bool> bEnded{false};
    std::thread signaller(
        [&]
        {
            const QString record = save.filePath(QStringLiteral("alpha/首页女装/围巾/pic.xaj"));
            while (!bEnded && !QFile::exists(record))
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (!bEnded)
                kill(getpid(), SIGINT);
        });
    const int status =
        Run({QStringLiteral("--save"), save.path(), QStringLiteral("--batch"), batch});
    bEnded = true;
    signaller.join();
    EXPECT_EQ(status, 128 + SIGINT) << m_err.toStdString();
    EXPECT_EQ(m_server.Requests("http://shop4.taobao.com/?search=y&viewType=grid&pageNum=1"), 0);
    EXPECT_TRUE(m_out.endsWith(QStringLiteral("第2行 http://shop4.taobao.com/：未开始\n")))
        << m_out.toStdString();
}

// Two shops of today: the second one's listing meets a check. The batch
// stops there with status 3 and the check's page; once the check is passed
// in the window's login window, the next run goes on at that shop without
// listing the first one again, and completes the batch.
class BatchCheckTest : public BatchTest
{
protected:
    const QString m_strDataHost = QStringLiteral("h5api.m.taobao.com");
    HttpsShops m_https{m_dir.path(), {m_strDataHost}};
    DataServiceStandIn m_service{m_https.Server(), m_strDataHost};

    // Shops 8 and 9 of today, one item each (80 and 90, with a picture);
    // with bItemLogin their item calls want a login.
    void ServeShops(bool bItemLogin)
    {
        for (const int shop : {8, 9})
            m_https.Server().Route(
                QStringLiteral("https://shop%1.taobao.com/?search=y&viewType=grid&pageNum=1")
                    .arg(shop)
                    .toStdString(),
                TestHttpServer::Body(QStringLiteral("<html><meta name=\"microscope-data\" "
                                                    "content=\"shopId=%1;userid=%1%1;\"></html>")
                                         .arg(shop)
                                         .toStdString(),
                                     "text/html; charset=utf-8"));
        const QString list = QStringLiteral("mtop.taobao.shop.simple.fetch");
        m_service.Serve(
            list, QStringLiteral("1.0"),
            [=](const QJsonObject& data)
            {
                const QString shop = data.value(u"shopId").toString();
                return DataServiceStandIn::Success(
                    list, QStringLiteral("1.0"),
                    QStringLiteral(
                        R"({"signInfoDTO":{"shopName":"店%1"},"itemInfoDTO":{"totalCnt":1,)"
                        R"("data":[{"itemId":%2,"title":"宝贝%1",)"
                        R"("itemUrl":"https://item.taobao.com/item.htm?id=%2"}]}})")
                        .arg(shop, shop + u'0')
                        .toUtf8());
            });
        const QString itemCall = QStringLiteral("mtop.taobao.pcdetail.data.get");
        m_service.Serve(
            itemCall, QStringLiteral("1.0"),
            [=](const QJsonObject& data)
            {
                return DataServiceStandIn::Success(
                    itemCall, QStringLiteral("1.0"),
                    QStringLiteral(R"({"item":{"images":["//img.alicdn.com/%1.jpg"]}})")
                        .arg(data.value(u"id").toString())
                        .toUtf8());
            },
            bItemLogin);
        const QString descriptionCall = QStringLiteral("mtop.taobao.detail.getdesc");
        m_service.Serve(
            descriptionCall, QStringLiteral("7.0"),
            [=](const QJsonObject&)
            { return DataServiceStandIn::Success(descriptionCall, QStringLiteral("7.0"), "{}"); });
        for (const char* picture :
             {"https://img.alicdn.com/80.jpg", "https://img.alicdn.com/90.jpg"})
            m_https.Server().Route(picture, TestHttpServer::Body(picture, "image/jpeg"));
    }
};

TEST_F(BatchCheckTest, ACheckStopsTheBatchAndTheNextRunGoesOnFromThere)
{
    ASSERT_TRUE(m_https.Error().isEmpty()) << m_https.Error().toStdString();
    ServeShops(false);
    const QString check = QStringLiteral("https://h5api.m.taobao.com/_____tmd_____/punish?x5=9");
    m_service.CheckCallsWith(R"("shopId":"9")", check);
    const QString batch = WriteBatch("https://shop8.taobao.com/\nhttps://shop9.taobao.com/\n");
    QTemporaryDir save;
    const QStringList arguments = {QStringLiteral("--today"), QStringLiteral("--save"), save.path(),
                                   QStringLiteral("--batch"), batch};
    const auto stored = [&](int shop)
    { return QFile::exists(save.filePath(QStringLiteral("店%1/宝贝%1/pic.xaj").arg(shop))); };

    EXPECT_EQ(Run(arguments), HEADLESS_CHECK) << m_err.toStdString();
    EXPECT_TRUE(m_err.contains(check)) << m_err.toStdString();
    EXPECT_TRUE(stored(8));
    EXPECT_FALSE(stored(9));
    EXPECT_EQ(m_out,
              QStringLiteral("第1行 https://shop8.taobao.com/：列出1个图集，保存1个图集、1张"
                             "图片，0个图集失败\n"
                             "第2行 https://shop9.taobao.com/：需要验证，批量下载在此停止：") +
                  check + u'\n');
    const int shop8Lists =
        m_https.Server().Requests("https://shop8.taobao.com/?search=y&viewType=grid&pageNum=1");

    CUrlSource browser;
    ASSERT_TRUE(browser.Fetch(ST_HTTPREQUEST(check, QString(), 20000), 0));
    EXPECT_EQ(Run(arguments), HEADLESS_DONE) << m_err.toStdString();
    EXPECT_TRUE(stored(9));
    EXPECT_EQ(
        m_https.Server().Requests("https://shop8.taobao.com/?search=y&viewType=grid&pageNum=1"),
        shop8Lists);
    EXPECT_EQ(m_out, QStringLiteral("第1行 https://shop8.taobao.com/：上次运行已读过\n"
                                    "第2行 https://shop9.taobao.com/：列出1个图集，保存1个图集、1张"
                                    "图片，0个图集失败\n"));

    // Run to its end, the batch starts from its top again.
    EXPECT_EQ(Run(arguments), HEADLESS_DONE) << m_err.toStdString();
    EXPECT_TRUE(m_out.startsWith(QStringLiteral("第1行 https://shop8.taobao.com/：列出1个图集")))
        << m_out.toStdString();
}

// A shop that wants a login fails its line with the reason and the batch
// goes on with the next shop; the status is 1.
TEST_F(BatchCheckTest, ALoginFailsItsShopAndTheBatchGoesOn)
{
    ASSERT_TRUE(m_https.Error().isEmpty()) << m_https.Error().toStdString();
    ServeShops(true);
    const QString batch = WriteBatch("https://shop8.taobao.com/\nhttps://shop9.taobao.com/\n");
    QTemporaryDir save;
    EXPECT_EQ(Run({QStringLiteral("--today"), QStringLiteral("--save"), save.path(),
                   QStringLiteral("--batch"), batch}),
              HEADLESS_PROBLEM)
        << m_err.toStdString();
    const QStringList lines = m_out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << m_out.toStdString();
    for (int shop = 0; shop < 2; ++shop)
    {
        EXPECT_TRUE(lines[shop].startsWith(
            QStringLiteral("第%1行 https://shop%2.taobao.com/：列出1个图集，保存0个图集")
                .arg(shop + 1)
                .arg(shop + 8)))
            << lines[shop].toStdString();
        EXPECT_TRUE(lines[shop].contains(QStringLiteral("需要登录"))) << lines[shop].toStdString();
    }
}

} // namespace
