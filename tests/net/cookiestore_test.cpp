// SPDX-License-Identifier: GPL-3.0-or-later

#include "net/cookiestore.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "net/filelock.h"
#include "tests/net/nettestfixture.h"

namespace
{

// Checks that cookies set by answers are sent by later requests, kept in cookies.txt and shared
// between clients, threads and processes. The fixture's /login route sets a cookie and /check
// shows, through the request the server recorded, which cookies came back. Some tests go through
// CUrlSource::Fetch and the shared store; others work on CCookieStore objects directly, two of
// them on one file standing for two processes. Calling InitNetwork again on the same directory
// plays the part of a restart, so a file prepared by a test must be closed before that call.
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

    // Uses a new CUrlSource for each call, so a cookie seen here must come from the shared store
    // and not from the client that received it. The result is the Cookie header the server
    // recorded for the path, or an empty string when the request had none.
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
    // The join must come before seen is read, since the other thread writes it.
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
    // The mask drops the file type bits from st_mode, leaving the permissions: read and write for
    // the owner, nothing for group and others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // No Save() is called here: the fetch itself has put the new cookie into the file.
    EXPECT_TRUE(ReadAll(CookieFile()).contains("abc123"));

    InitNetwork(AppDir());
    EXPECT_EQ(CookieSentTo("/check"), "session=abc123");
}

TEST_F(CookieStoreTest, StartsEmptyWithoutAFileAndIgnoresADamagedOne)
{
    EXPECT_EQ(CookieSentTo("/check"), "");
    QFile damaged(CookieFile());
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // One line of control bytes and words, and one with tabs but empty fields; neither may yield a
    // cookie.
    damaged.write("\x01\x02 not a cookie file\n\t\t\t\n");
    damaged.close();
    InitNetwork(AppDir());
    EXPECT_EQ(CookieSentTo("/check"), "");
}

TEST_F(CookieStoreTest, DomainCookiesOfTheShopReachItsOtherHosts)
{
    // A client sends a proxy the whole address in its request line, so the routes are registered
    // under full addresses, without the query.
    m_server.Route(
        "http://login.taobao.com/member/login.jhtml",
        TestHttpServer::Body("in", "text/html",
                             {{"Set-Cookie", "_tb_token_=t0k; Domain=.taobao.com; Path=/"}}));
    m_server.Route("http://item.taobao.com/item.htm", TestHttpServer::Body("item", "text/html"));
    qputenv("http_proxy", m_server.Url("").toUtf8());
    CUrlSource source;
    // EXPECT lets the test go on to qunsetenv after a failed fetch; ASSERT would return with the
    // proxy still set for the tests that follow in this process.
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
    // The first three cookies share the name sid and differ in domain, flag or path; the fourth
    // shares everything but the name with the first.
    const QByteArray hostOnly = "shop.example\tFALSE\t/\tFALSE\t0\tsid\ta1";
    const QByteArray domain = ".shop.example\tTRUE\t/\tFALSE\t4102444800\tsid\tb2";
    const QByteArray deeper = "#HttpOnly_shop.example\tFALSE\t/m\tTRUE\t4102444800\tsid\tc3";
    const QByteArray other = "shop.example\tFALSE\t/\tFALSE\t0\tlang\tzh";
    // The second row changes the secure flag, expiry and value and still removes hostOnly. The
    // fifth has no "#HttpOnly_" prefix and an empty value, and still removes deeper. The last
    // three match nothing, so all four cookies stay.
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
        // Both lists are sorted because the order of Lines() is not what this test checks.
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
    // The expiry given is 0 although the cookie was set with a Max-Age, which does not keep it
    // from being found.
    store->Remove("127.0.0.1\tFALSE\t/\tFALSE\t0\tsession\tabc123");
    EXPECT_EQ(CookieSentTo("/check"), "lang=zh");
    ASSERT_TRUE(store->Save());
    EXPECT_FALSE(ReadAll(CookieFile()).contains("abc123"));
    // After the restart the cookies come from the file, so a removal made only in memory would
    // show up here as session being sent again.
    InitNetwork(AppDir());
    EXPECT_EQ(CookieSentTo("/check"), "lang=zh");
}

TEST_F(CookieStoreTest, FifteenThreadsFetchWhileCookiesChange)
{
    // Atomic because the server may run the handler for several requests at once. Each answer sets
    // the same cookie to a new value, so the store is changed while other threads read it.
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
    // 15 threads with 8 fetches each make 120 requests, so none was lost or sent twice.
    EXPECT_EQ(served.load(), 120);
    EXPECT_TRUE(ReadAll(CookieFile()).contains("visit"));
}

// Two processes on one cookie file (two windows, or the window and
// kestrow-cli), each with a view of the file from its start: neither drops
// the other's login, a logout in one reaches the other, and of one cookie
// both changed the later saved change holds.
TEST_F(CookieStoreTest, TwoProcessesOnOneFileKeepEachOthersChanges)
{
    const QString host = QStringLiteral("h5api.m.taobao.com");
    // The domain .taobao.com with the subdomains flag covers h5api.m.taobao.com, the host the
    // values are asked for.
    const auto line = [](const char* name, const char* value)
    { return QByteArray(".taobao.com\tTRUE\t/\tFALSE\t0\t") + name + '\t' + value; };
    // Both stores are opened before the file exists, so neither learns of the other's cookies
    // except through a save.
    CCookieStore window(CookieFile());
    CCookieStore cli(CookieFile());

    window.Add(line("cookie2", "login"));
    ASSERT_TRUE(window.Save());
    cli.Add(line("_m_h5_tk", "t1_1"));
    ASSERT_TRUE(cli.Save());
    // The save merges both ways: cli takes the login that window wrote, and the file keeps it
    // beside cli's own token.
    EXPECT_EQ(cli.Value(host, "cookie2"), "login");
    EXPECT_TRUE(ReadAll(CookieFile()).contains("\tcookie2\tlogin\n"));
    EXPECT_TRUE(ReadAll(CookieFile()).contains("\t_m_h5_tk\tt1_1\n"));
    ASSERT_TRUE(window.Save());
    EXPECT_EQ(window.Value(host, "_m_h5_tk"), "t1_1");

    // Both change one cookie: the later saved change holds, and reaches
    // the other at its next save.
    window.Add(line("_m_h5_tk", "t2_1"));
    cli.Add(line("_m_h5_tk", "t3_1"));
    ASSERT_TRUE(window.Save());
    ASSERT_TRUE(cli.Save());
    // The window has nothing unsaved by now, so this save takes t3_1 from the file instead of
    // writing t2_1 back.
    ASSERT_TRUE(window.Save());
    EXPECT_EQ(window.Value(host, "_m_h5_tk"), "t3_1");
    EXPECT_FALSE(ReadAll(CookieFile()).contains("t2_1"));

    // A logout in one leaves the file and, at its next save, the other.
    window.Remove(line("cookie2", "login"));
    ASSERT_TRUE(window.Save());
    // The cli still holds cookie2 but has not changed it since its last save, so its absence from
    // the file counts as a removal and it is not written back.
    ASSERT_TRUE(cli.Save());
    EXPECT_EQ(cli.Value(host, "cookie2"), "");
    EXPECT_FALSE(ReadAll(CookieFile()).contains("cookie2"));

    // A file that went away is written whole again, nothing taken as removed.
    ASSERT_TRUE(QFile::remove(CookieFile()));
    ASSERT_TRUE(cli.Save());
    EXPECT_EQ(cli.Value(host, "_m_h5_tk"), "t3_1");
    EXPECT_TRUE(ReadAll(CookieFile()).contains("\t_m_h5_tk\tt3_1\n"));
}

// A site that sets new cookies at every answer grows the file and the
// memory no further than a browser keeps: the newest 180 of its domain, the
// oldest going first; another domain's login and the file's expired
// cookies are not counted, and the expired ones go.
TEST_F(CookieStoreTest, ASiteKeepsItsNewestCookiesOnly)
{
    {
        // The inner block closes the file, and so flushes it, before InitNetwork reads it.
        QFile file(CookieFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(".taobao.com\tTRUE\t/\tFALSE\t0\tcookie2\tlogin\n"
                   "127.0.0.1\tFALSE\t/\tFALSE\t1000\tstale\tgone\n");
    }
    InitNetwork(AppDir());
    constexpr int kPerAnswer = 40;
    constexpr int kAnswers = 6;
    int answered = 0;
    m_server.Route("/flood",
                   [&answered](const httplib::Request&, httplib::Response& response)
                   {
                       // The headers are a multimap, so each emplace adds one more Set-Cookie line
                       // instead of replacing the last.
                       for (int i = 0; i < kPerAnswer; ++i)
                           response.headers.emplace(
                               "Set-Cookie", "n" + std::to_string(answered * kPerAnswer + i) +
                                                 "=v; Path=/; Max-Age=86400");
                       ++answered;
                       response.set_content("x", "text/plain");
                   });
    CUrlSource source;
    for (int i = 0; i < kAnswers; ++i)
        ASSERT_TRUE(source.Fetch(PageRequest(m_server.Url("/flood")), 0));

    const QByteArray file = ReadAll(CookieFile());
    const auto names = [](const QList<QByteArray>& lines)
    {
        QStringList found;
        for (const QByteArray& line : lines)
        {
            // Field 5, counted from 0, is the name. The test on the address skips the other
            // domain's login and the lines that are not cookies of the test server.
            if (line.startsWith("127.0.0.1\t"))
                found.append(QString::fromLatin1(line.split('\t').value(5)));
        }
        return found;
    };
    const QStringList inFile = names(file.split('\n'));
    const QStringList inMemory = names(SharedCookieStore()->Lines());
    EXPECT_EQ(inFile.size(), 180);
    EXPECT_EQ(inMemory.size(), 180);
    // Six answers of 40 set n0 to n239, and keeping 180 drops 60. The cut thus falls inside the
    // second answer, n40 to n79, whose cookies arrive together, so these loops check only the
    // answers before and after it. The last four make 160, and the size checks account for the 20
    // left from the second.
    for (int n = 0; n < kPerAnswer; ++n)
        EXPECT_FALSE(inFile.contains(QStringLiteral("n%1").arg(n))) << n;
    for (int n = 2 * kPerAnswer; n < kAnswers * kPerAnswer; ++n)
        EXPECT_TRUE(inFile.contains(QStringLiteral("n%1").arg(n))) << n;
    EXPECT_TRUE(file.contains("\tcookie2\tlogin\n"));
    EXPECT_FALSE(file.contains("stale"));
}

// A save waits while another process holds the file's lock, so that it
// never writes over a file the other is in the middle of changing.
TEST_F(CookieStoreTest, ASaveWaitsForTheFilesLock)
{
    CCookieStore store(CookieFile());
    store.Add(".taobao.com\tTRUE\t/\tFALSE\t0\tcookie2\tlogin");
    std::atomic<bool> bSaved{false};
    // Declared outside the block so that it can be joined after the lock is released; a join
    // inside would wait for a save that is itself waiting for the lock.
    std::thread saver;
    {
        const CFileLock other(CookieFile() + QStringLiteral(".lock"));
        // The thread starts only after this check, since returning from the test with an unjoined
        // std::thread would end the whole program.
        ASSERT_TRUE(other.IsHeld());
        saver = std::thread([&] { bSaved = store.Save(); });
        // Gives the saver time to reach the lock. The two checks after it then show that Save()
        // has neither returned true nor created the cookie file.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_FALSE(bSaved.load());
        EXPECT_FALSE(QFile::exists(CookieFile()));
    }
    saver.join();
    EXPECT_TRUE(bSaved.load());
    EXPECT_TRUE(ReadAll(CookieFile()).contains("\tcookie2\tlogin\n"));
}

} // namespace
