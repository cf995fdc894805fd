#include "net/cookiestore.h"

#include <sys/stat.h>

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
