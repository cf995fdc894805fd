// SPDX-License-Identifier: GPL-3.0-or-later

#include <thread>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "cli/headless.h"
#include "core/uitranslation.h"
#include "download/aria2handoff.h"
#include "settings/softdata.h"
#include "tests/cli/headlesstestfixture.h"
#include "tests/support/aria2daemon.h"
#include "tests/support/filebytes.h"
#include "tests/support/localsockets.h"
#include "tests/support/scopedenv.h"

namespace
{

// A stand-in for a daemon on this machine: it takes every picture, stores
// none, and answers each status call with what statesOf makes of the gids
// asked for.
void ServeLyingDaemon(TestHttpServer& server, const std::string& path,
                      std::function<QJsonValue(int gids)> statesOf)
{
    server.Route(
        path,
        [statesOf = std::move(statesOf)](const httplib::Request& request,
                                         httplib::Response& response)
        {
            const QJsonObject call =
                QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
            const QString method = call.value(u"method").toString();
            const QJsonArray calls = call.value(u"params").toArray().at(0).toArray();
            QJsonValue result = QStringLiteral("0123456789abcdef");
            if (method == u"aria2.getVersion")
                result = QJsonObject{{QStringLiteral("version"), QStringLiteral("1.36.0")}};
            else if (method == u"system.multicall" &&
                     calls.at(0).toObject().value(u"methodName").toString() == u"aria2.addUri")
            {
                QJsonArray gids;
                for (qsizetype i = 0; i < calls.size(); ++i)
                    gids.append(QJsonArray{QStringLiteral("0123456789abcdef")});
                result = gids;
            }
            else if (method == u"system.multicall")
                result = statesOf(static_cast<int>(calls.size()));
            const QJsonObject answer{{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
                                     {QStringLiteral("id"), call.value(u"id")},
                                     {QStringLiteral("result"), result}};
            response.set_content(QJsonDocument(answer).toJson().toStdString(), "application/json");
        });
}

// A shop of two handed to a real aria2 daemon on this machine, which reaches
// the shop's pictures through the same proxy as the program.
class Aria2HandoffTest : public HeadlessRunTest
{
protected:
    void SetUp() override
    {
        HeadlessRunTest::SetUp();
        // Started after the proxy variable is set, which aria2c follows.
        m_daemon.emplace();
        ASSERT_TRUE(m_daemon->Ready()) << "aria2c did not start (apt-get install aria2)";
        WriteBytes(SecretFile(), m_daemon->Secret().toUtf8() + '\n');
        ServeGbk("http://shop3.taobao.com/?search=y&viewType=grid&pageNum=1",
                 ListingPage({{QStringLiteral("31"), QStringLiteral("围巾"), QStringLiteral("5")},
                              {QStringLiteral("32"), QStringLiteral("手套"), QStringLiteral("6")}},
                             false));
        for (const char* id : {"31", "32"})
        {
            const QString number = QString::fromLatin1(id);
            ServeGbk(
                std::string("http://item.taobao.com/item.htm?id=") + id,
                QStringLiteral("<html><script>d={descUrl:\"http://dsc.example/%1.js\"}</script>"
                               "<ul id=\"J_UlThumb\"><li><img "
                               "src=\"http://img.example/%1.jpg_60x60.jpg\"></li><li><img "
                               "src=\"http://img.example/%1b.jpg_60x60.jpg\"></li></ul></html>")
                    .arg(number));
            ServeGbk(std::string("http://dsc.example/") + id + ".js",
                     QStringLiteral("var desc='<p>%1</p>';").arg(number));
        }
        for (const char* name : {"31", "31b", "32", "32b"})
            m_server.Route(std::string("http://img.example/") + name + ".jpg",
                           TestHttpServer::Body(std::string("picture ") + name, "image/jpeg"));
    }
    void TearDown() override
    {
        m_daemon.reset();
        HeadlessRunTest::TearDown();
    }

    QString SecretFile() const { return m_dir.filePath(QStringLiteral("aria2-secret")); }
    QStringList HandOffArguments(const QString& address) const
    {
        return {QStringLiteral("--aria2"),
                address,
                QStringLiteral("--aria2-secret-file"),
                SecretFile(),
                QStringLiteral("--save"),
                m_save.path(),
                QStringLiteral("http://shop3.taobao.com/")};
    }
    QString ItemFolder(const QString& title) const
    {
        return m_save.filePath(QStringLiteral("小店/首页女装/") + title);
    }
    int PictureRequests() const
    {
        int requests = 0;
        for (const char* name : {"31", "31b", "32", "32b"})
            requests += m_server.Requests(std::string("http://img.example/") + name + ".jpg");
        return requests;
    }

    std::optional<Aria2Daemon> m_daemon;
    QTemporaryDir m_save;
};

// Every picture lands byte for byte where the pool would put it, each item
// gets its done record, and a second run that skips what was stored hands
// nothing over.
TEST_F(Aria2HandoffTest, TheShopLandsWhereThePoolWouldPutIt)
{
    EXPECT_EQ(Run(HandOffArguments(m_daemon->Address())), HEADLESS_DONE) << m_err.toStdString();
    for (const auto& [title, id] : {std::pair{"围巾", "31"}, std::pair{"手套", "32"}})
    {
        const QDir folder(ItemFolder(QString::fromUtf8(title)));
        EXPECT_EQ(folder.entryList(QDir::Files, QDir::Name),
                  (QStringList{QStringLiteral("pic.xaj"), QStringLiteral("主图_1.jpg"),
                               QStringLiteral("主图_2.jpg")}))
            << title;
        EXPECT_EQ(ReadBytes(folder.filePath(QStringLiteral("主图_1.jpg"))),
                  QByteArray("picture ") + id);
        EXPECT_EQ(ReadBytes(folder.filePath(QStringLiteral("主图_2.jpg"))),
                  QByteArray("picture ") + id + 'b');
    }
    EXPECT_TRUE(m_err.contains(QStringLiteral("已下载2/2......")));
    EXPECT_FALSE(m_err.contains(m_daemon->Secret()));
    EXPECT_EQ(PictureRequests(), 4);

    ST_SOFTDATA settings{};
    LoadSettings(settings, AppDir());
    settings.saveSet[kSiteTaobao].wFlags |= SAVE_SKIPDONE;
    ASSERT_TRUE(SaveSettings(settings, AppDir()));
    Run(HandOffArguments(m_daemon->Address()));
    EXPECT_FALSE(m_err.contains(QStringLiteral("已下载"))) << m_err.toStdString();
    EXPECT_EQ(PictureRequests(), 4);
}

// A wrong secret and a closed port stop the job before any picture is
// handed over, each with its message; nothing is stored or recorded.
TEST_F(Aria2HandoffTest, AnUnusableDaemonStopsTheJobFirst)
{
    const struct
    {
        QString address;
        QByteArray secret;
        QString message;
    } cases[] = {
        {m_daemon->Address(), "wrong-secret", QStringLiteral("aria2令牌错误")},
        {RefusedAddress(QStringLiteral("/jsonrpc")), m_daemon->Secret().toUtf8(),
         QStringLiteral("无法连接aria2：")},
    };
    for (const auto& c : cases)
    {
        WriteBytes(SecretFile(), c.secret);
        EXPECT_EQ(Run(HandOffArguments(c.address)), HEADLESS_PROBLEM) << c.address.toStdString();
        EXPECT_TRUE(m_err.contains(c.message)) << m_err.toStdString();
        EXPECT_EQ(m_server.Requests("http://item.taobao.com/item.htm?id=31"), 0);
        EXPECT_FALSE(QDir(ItemFolder(QStringLiteral("围巾"))).exists());
    }
    EXPECT_EQ(PictureRequests(), 0);
}

// A daemon that goes away while it fetches stops the job with its message;
// the item it did not finish keeps no done record.
TEST_F(Aria2HandoffTest, ADaemonGoneMidJobLeavesNoDoneRecord)
{
    m_server.Route("http://img.example/31b.jpg",
                   [this](const httplib::Request&, httplib::Response& response)
                   {
                       m_daemon->Kill();
                       response.set_content("late", "image/jpeg");
                   });
    EXPECT_EQ(Run(HandOffArguments(m_daemon->Address())), HEADLESS_PROBLEM);
    EXPECT_TRUE(m_err.contains(QStringLiteral("无法连接aria2："))) << m_err.toStdString();
    EXPECT_FALSE(QFile::exists(
        QDir(ItemFolder(QStringLiteral("围巾"))).filePath(QStringLiteral("pic.xaj"))));
    EXPECT_EQ(m_server.Requests("http://item.taobao.com/item.htm?id=32"), 0);
}

// A daemon on this machine that says each picture is complete without
// storing it leaves no done record; one whose states make no sense stops
// the job with its message, as one that no longer answers does.
TEST_F(Aria2HandoffTest, ADaemonThatLiesLeavesNoDoneRecord)
{
    ServeLyingDaemon(m_server, "/complete/jsonrpc",
                     [](int gids)
                     {
                         QJsonArray states;
                         for (int i = 0; i < gids; ++i)
                             states.append(QJsonArray{QJsonObject{
                                 {QStringLiteral("status"), QStringLiteral("complete")},
                                 {QStringLiteral("totalLength"), QStringLiteral("10")}}});
                         return states;
                     });
    ServeLyingDaemon(m_server, "/nonsense/jsonrpc",
                     [](int) { return QJsonValue(QStringLiteral("OK")); });
    Run(HandOffArguments(m_server.Url("/complete/jsonrpc")));
    EXPECT_TRUE(m_err.contains(QStringLiteral("已下载0/2......"))) << m_err.toStdString();
    for (const char* title : {"围巾", "手套"})
        EXPECT_FALSE(QFile::exists(
            QDir(ItemFolder(QString::fromUtf8(title))).filePath(QStringLiteral("pic.xaj"))))
            << title;
    const QByteArray log = ReadBytes(m_dir.filePath(QStringLiteral("log.err")));
    EXPECT_TRUE(QString::fromUtf16(reinterpret_cast<const char16_t*>(log.constData() + 2),
                                   (log.size() - 2) / 2)
                    .contains(QStringLiteral("aria2说已下载完毕，文件却不在原处或长度不符")));

    EXPECT_EQ(Run(HandOffArguments(m_server.Url("/nonsense/jsonrpc"))), HEADLESS_PROBLEM);
    EXPECT_TRUE(m_err.contains(QStringLiteral("aria2的回答无法识别"))) << m_err.toStdString();
    EXPECT_FALSE(QFile::exists(
        QDir(ItemFolder(QStringLiteral("围巾"))).filePath(QStringLiteral("pic.xaj"))));
    EXPECT_EQ(m_server.Requests("http://item.taobao.com/item.htm?id=32"), 1);
}

// What keeps a call from the daemon is told in the program's own words, in
// the window's language, never in libcurl's.
TEST_F(Aria2HandoffTest, TheDaemonsFailuresAreToldInTheWindowsLanguage)
{
    RawAnswerServer silent("");
    m_server.Route("/huge/jsonrpc",
                   TestHttpServer::Body(std::string(50u << 20, '{'), "application/json"));
    m_server.Route("/page/jsonrpc", TestHttpServer::Body("<html>a web page</html>"));
    const struct
    {
        QString address;
        QString chinese;
        QString english;
    } cases[] = {
        {silent.Url(QStringLiteral("/jsonrpc")), QStringLiteral("无法连接aria2：服务器没有回答"),
         QStringLiteral("Cannot reach aria2: The server sent no answer")},
        {RefusedAddress(QStringLiteral("/jsonrpc")), QStringLiteral("无法连接aria2：无法连接"),
         QStringLiteral("Cannot reach aria2: Could not connect")},
        {m_server.Url("/huge/jsonrpc"), QStringLiteral("aria2的回答过大"),
         QStringLiteral("aria2's answer is too large")},
        {m_server.Url("/page/jsonrpc"), QStringLiteral("aria2的回答无法识别"),
         QStringLiteral("aria2's answer makes no sense")},
    };
    int argc = 1;
    char name[] = "cli_tests";
    char* argv[] = {name, nullptr};
    const QCoreApplication app(argc, argv);
    for (const auto& c : cases)
    {
        const ST_ARIA2REPLY reply = CAria2Client(c.address, m_daemon->Secret()).Check();
        EXPECT_EQ(Aria2FailureText(reply), c.chinese) << c.address.toStdString();
        const CUiTranslation english(UiLanguage::English);
        EXPECT_EQ(Aria2FailureText(reply), c.english) << c.address.toStdString();
    }
}

// Neither the pool nor the daemon fetches an item or a picture that the
// shop's pages name on this machine, in any form of its address; the
// shop's other pictures are stored.
TEST_F(Aria2HandoffTest, NothingTheShopNamesOnThisMachineIsFetched)
{
    TestHttpServer inside;
    for (const char* path : {"/p1.jpg", "/p2.jpg", "/p3.jpg", "/p4.jpg", "/d.jpg", "/item.htm"})
        inside.Route(path, TestHttpServer::Body("inside", "image/jpeg"));
    const QString port = QString::number(inside.Port());
    const auto at = [&port](const char* host, const char* path)
    {
        return QStringLiteral("http://%1:%2%3")
            .arg(QString::fromLatin1(host), port, QString::fromLatin1(path));
    };
    QString listing =
        ListingPage({{QStringLiteral("31"), QStringLiteral("围巾"), QStringLiteral("5")},
                     {QStringLiteral("32"), QStringLiteral("手套"), QStringLiteral("6")},
                     {QStringLiteral("33"), QStringLiteral("帽子"), QStringLiteral("7")}},
                    false);
    listing.replace(QStringLiteral("http://item.taobao.com/item.htm?id=33"),
                    at("127.0.0.1", "/item.htm?id=33"));
    ServeGbk("http://shop3.taobao.com/?search=y&viewType=grid&pageNum=1", listing);
    ServeGbk("http://item.taobao.com/item.htm?id=31",
             QStringLiteral("<html><script>d={descUrl:\"http://dsc.example/31.js\"}</script>"
                            "<ul id=\"J_UlThumb\"><li><img src=\"%1_60x60.jpg\"></li><li><img "
                            "src=\"%2_60x60.jpg\"></li><li><img src=\"%3_60x60.jpg\"></li><li>"
                            "<img src=\"%4_60x60.jpg\"></li></ul></html>")
                 .arg(at("127.0.0.1", "/p1.jpg"), at("localhost", "/p2.jpg"),
                      at("2130706433", "/p3.jpg"), at("0x7f.1", "/p4.jpg")));
    ServeGbk("http://dsc.example/31.js",
             QStringLiteral("var desc='<img src=\"%1\">';").arg(at("127.1", "/d.jpg")));
    // The proxy would not carry the machine's own addresses; a proxy on
    // this machine would reach them as directly.
    const ScopedEnv noProxy("no_proxy", "127.0.0.1,localhost,127.1,2130706433,0x7f.1");
    Aria2Daemon daemon;
    ASSERT_TRUE(daemon.Ready());
    WriteBytes(SecretFile(), daemon.Secret().toUtf8());
    QTemporaryDir second;
    for (const QStringList& arguments :
         {QStringList{QStringLiteral("--save"), m_save.path(),
                      QStringLiteral("http://shop3.taobao.com/")},
          QStringList{QStringLiteral("--aria2"), daemon.Address(),
                      QStringLiteral("--aria2-secret-file"), SecretFile(), QStringLiteral("--save"),
                      second.path(), QStringLiteral("http://shop3.taobao.com/")}})
    {
        Run(arguments);
        EXPECT_EQ(inside.Requests(), 0) << arguments.join(u' ').toStdString();
    }
    for (const QString& root : {m_save.path(), second.path()})
    {
        EXPECT_EQ(ReadBytes(root + QStringLiteral("/小店/首页女装/手套/主图_1.jpg")),
                  QByteArray("picture 32"))
            << root.toStdString();
        EXPECT_FALSE(QFile::exists(root + QStringLiteral("/小店/首页女装/围巾/主图_1.jpg")));
    }
}

} // namespace
