#include "net/cookiestore.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "tests/net/nettestfixture.h"

namespace
{

class CookieStoreTest : public NetTest
{
protected:
    void SetUp() override
    {
        NetTest::SetUp();
        m_server.Route("/login", TestHttpServer::Body(
                                     "welcome", "text/html",
                                     {{"Set-Cookie", "session=abc123; Path=/; Max-Age=3600"}}));
        m_server.Route("/check", TestHttpServer::Body("ok", "text/html"));
    }

    std::string CookieSentTo(const std::string& path)
    {
        CUrlSource source;
        EXPECT_TRUE(source.Fetch(PageRequest(m_server.Url(path)), 0));
        return m_server.LastRequest(path).get_header_value("Cookie");
    }

    QString CookieFile() const { return AppDir() + QStringLiteral("cookies.txt"); }
};

TEST_F(CookieStoreTest, CookieSetForOneClientReachesAnotherOnAnotherThread)
{
    CUrlSource login;
    ASSERT_TRUE(login.Fetch(PageRequest(m_server.Url("/login")), 0));
    std::string seen;
    std::thread other([&] { seen = CookieSentTo("/check"); });
    other.join();
    EXPECT_EQ(seen, "session=abc123");
}

TEST_F(CookieStoreTest, FileIsOwnerOnlyAndLoadsAtTheNextStart)
{
    CUrlSource login;
    ASSERT_TRUE(login.Fetch(PageRequest(m_server.Url("/login")), 0));
    struct stat info
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(CookieFile()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_TRUE(ReadAll(CookieFile()).contains("abc123"));

    InitNetwork(AppDir());
    EXPECT_EQ(CookieSentTo("/check"), "session=abc123");
}

TEST_F(CookieStoreTest, StartsEmptyWithoutAFileAndIgnoresADamagedOne)
{
    EXPECT_EQ(CookieSentTo("/check"), "");
    QFile damaged(CookieFile());
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("\x01\x02 not a cookie file\n\t\t\t\n");
    damaged.close();
    InitNetwork(AppDir());
    EXPECT_EQ(CookieSentTo("/check"), "");
}

TEST_F(CookieStoreTest, DomainCookiesOfTheShopReachItsOtherHosts)
{
    m_server.Route(
        "http://login.taobao.com/member/login.jhtml",
        TestHttpServer::Body("in", "text/html",
                             {{"Set-Cookie", "_tb_token_=t0k; Domain=.taobao.com; Path=/"}}));
    m_server.Route("http://item.taobao.com/item.htm", TestHttpServer::Body("item", "text/html"));
    qputenv("http_proxy", m_server.Url("").toUtf8());
    CUrlSource source;
    EXPECT_TRUE(
        source.Fetch(PageRequest(QStringLiteral("http://login.taobao.com/member/login.jhtml")), 0));
    EXPECT_TRUE(
        source.Fetch(PageRequest(QStringLiteral("http://item.taobao.com/item.htm?id=1")), 0));
    qunsetenv("http_proxy");
    EXPECT_EQ(m_server.LastRequest("http://item.taobao.com/item.htm").get_header_value("Cookie"),
              "_tb_token_=t0k");
}

// A removal takes the cookie of the same domain, include-subdomains flag,
// path and name, whatever its value, expiry and flags say; it leaves the
// cookies that differ in any of those alone.
TEST_F(CookieStoreTest, RemoveTakesOnlyTheCookieOfTheSameDomainPathAndName)
{
    const QByteArray hostOnly = "shop.example\tFALSE\t/\tFALSE\t0\tsid\ta1";
    const QByteArray domain = ".shop.example\tTRUE\t/\tFALSE\t4102444800\tsid\tb2";
    const QByteArray deeper = "#HttpOnly_shop.example\tFALSE\t/m\tTRUE\t4102444800\tsid\tc3";
    const QByteArray other = "shop.example\tFALSE\t/\tFALSE\t0\tlang\tzh";
    const struct Case
    {
        QByteArray removed;
        QList<QByteArray> kept;
    } cases[] = {
        {hostOnly, {domain, deeper, other}},
        {"shop.example\tFALSE\t/\tTRUE\t4102444800\tsid\tchanged", {domain, deeper, other}},
        {domain, {hostOnly, deeper, other}},
        {deeper, {hostOnly, domain, other}},
        {"shop.example\tFALSE\t/m\tTRUE\t0\tsid\t", {hostOnly, domain, other}},
        {"other.example\tFALSE\t/\tFALSE\t0\tsid\ta1", {hostOnly, domain, deeper, other}},
        {"shop.example\tFALSE\t/\tFALSE\t0\tnone\tx", {hostOnly, domain, deeper, other}},
        {"not a cookie line", {hostOnly, domain, deeper, other}},
    };
    for (const Case& c : cases)
    {
        InitNetwork(AppDir());
        const std::shared_ptr<CCookieStore> store = SharedCookieStore();
        for (const QByteArray& line : {hostOnly, domain, deeper, other})
            store->Add(line);
        store->Remove(c.removed);
        QList<QByteArray> lines = store->Lines();
        std::sort(lines.begin(), lines.end());
        QList<QByteArray> kept = c.kept;
        std::sort(kept.begin(), kept.end());
        EXPECT_EQ(lines, kept) << c.removed.toStdString();
    }
}

TEST_F(CookieStoreTest, RemovedCookieIsNeitherSentNorSaved)
{
    CUrlSource login;
    ASSERT_TRUE(login.Fetch(PageRequest(m_server.Url("/login")), 0));
    const std::shared_ptr<CCookieStore> store = SharedCookieStore();
    store->Add("127.0.0.1\tFALSE\t/\tFALSE\t0\tlang\tzh");
    store->Remove("127.0.0.1\tFALSE\t/\tFALSE\t0\tsession\tabc123");
    EXPECT_EQ(CookieSentTo("/check"), "lang=zh");
    ASSERT_TRUE(store->Save());
    EXPECT_FALSE(ReadAll(CookieFile()).contains("abc123"));
    InitNetwork(AppDir());
    EXPECT_EQ(CookieSentTo("/check"), "lang=zh");
}

TEST_F(CookieStoreTest, FifteenThreadsFetchWhileCookiesChange)
{
    std::atomic<int> served{0};
    m_server.Route("/busy",
                   [&](const httplib::Request&, httplib::Response& response)
                   {
                       const int n = served.fetch_add(1);
                       response.set_header("Set-Cookie", "visit=" + std::to_string(n) + "; Path=/");
                       response.set_content("x", "text/plain");
                   });
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int t = 0; t < 15; ++t)
        threads.emplace_back(
            [&]
            {
                CUrlSource source;
                for (int i = 0; i < 8; ++i)
                {
                    if (!source.Fetch(PageRequest(m_server.Url("/busy")), 0))
                        ++failures;
                }
            });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(served.load(), 120);
    EXPECT_TRUE(ReadAll(CookieFile()).contains("visit"));
}

} // namespace
