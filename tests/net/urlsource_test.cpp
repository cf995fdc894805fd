// SPDX-License-Identifier: GPL-3.0-or-later

#include "net/urlsource.h"

#include <atomic>
#include <chrono>
#include <thread>

#include <QProcess>

#include "tests/net/nettestfixture.h"
#include "text/codepage.h"

namespace
{

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// Drives CUrlSource against a local HTTP server and checks what a fetch sends, keeps, writes and
// refuses. A test sets up a route, fills an ST_HTTPREQUEST with its limits and target file, runs
// Fetch or the single-attempt FetchOnce, then inspects the body, headers, text, file or elapsed
// time. The agent and the proxy and certificate variables are shared by the whole process, so
// tests that change them put them back before they can return. Tests that expect a failure usually
// set the retry delay to zero to avoid waiting.
const std::string kPage = "<html><title>店铺</title><body>宝贝</body></html>";

class UrlSourceTest : public NetTest
{
};

TEST_F(UrlSourceTest, FetchesAPageWithTheAgentAndTheExtraHeaders)
{
    m_server.Route("/page", TestHttpServer::Body(kPage, "text/html; charset=utf-8"));
    CUrlSource source;
    ASSERT_TRUE(source.Fetch(PageRequest(m_server.Url("/page")), 0));
    EXPECT_EQ(source.m_body, QByteArray::fromStdString(kPage));
    EXPECT_EQ(source.GetBodySize(), static_cast<qsizetype>(kPage.size()));
    EXPECT_TRUE(source.m_strRawHeaders.startsWith(QStringLiteral("HTTP/1.1 200")));
    EXPECT_TRUE(source.m_strRawHeaders.contains(QStringLiteral("charset=utf-8")));
    // The request offers gzip, yet the flag stays false: it depends on the answer's headers, not
    // on what was asked for.
    EXPECT_FALSE(source.m_bGzip);
    // Asking for inflation does no harm to a body that was not labelled gzip; the text comes
    // through unchanged.
    EXPECT_EQ(source.GetBodyText(TEXT_GUNZIP | TEXT_UTF8), QString::fromStdString(kPage));
    const httplib::Request seen = m_server.LastRequest("/page");
    EXPECT_EQ(seen.get_header_value("User-Agent"),
              "Mozilla/5.0 (Windows NT 5.1) AppleWebKit/537.36 (KHTML, like Gecko) "
              "Chrome/38.0.2125.104 Safari/537.36");
    EXPECT_EQ(seen.get_header_value("Accept-Language"), "zh-cn");
    EXPECT_EQ(seen.get_header_value("Accept-Encoding"), "gzip, deflate");
}

// Today's fetches send the identity the login browser sends; without one
// set, the program's own goes.
TEST_F(UrlSourceTest, TheAgentSetForTodaysFetchesGoesWithEveryFetch)
{
    m_server.Route("/page", TestHttpServer::Body(kPage, "text/html; charset=utf-8"));
    const QString browser =
        QStringLiteral("Mozilla/5.0 (X11; Linux x86_64) Chrome/102 Safari/537.36");
    // The order matters. The browser's agent is set first, so the empty one that follows proves
    // that clearing restores the default, and it also leaves the default in force for the tests
    // that run later.
    for (const QString& agent : {browser, QString()})
    {
        // The agent is set outside any source object, so the source made afterwards picks it up
        // without being told.
        SetFetchAgent(agent);
        CUrlSource source;
        ASSERT_TRUE(source.Fetch(PageRequest(m_server.Url("/page")), 0));
        const std::string sent = m_server.LastRequest("/page").get_header_value("User-Agent");
        if (agent.isEmpty())
        {
            EXPECT_NE(sent.find("Windows NT 5.1"), std::string::npos) << sent;
        }
        else
        {
            EXPECT_EQ(sent, agent.toStdString());
        }
    }
}

TEST_F(UrlSourceTest, GzipAnswerIsKeptCompressedAndInflatedAsText)
{
    const QByteArray gbk = WideToGbk(u"<title>店铺首页</title>");
    m_server.Route("/gz", TestHttpServer::Body(Std(GzipBytes(gbk)), "text/html; charset=GBK",
                                               {{"Content-Encoding", "gzip"}}));
    CUrlSource source;
    ASSERT_TRUE(source.Fetch(PageRequest(m_server.Url("/gz")), 0));
    EXPECT_TRUE(source.m_bGzip);
    // The body stays exactly as it came over the wire. Inflating happens when the text is asked
    // for, so m_body cannot be searched as a page here.
    EXPECT_EQ(source.m_body, GzipBytes(gbk));
    // Without TEXT_UTF8 the inflated bytes are decoded as GBK.
    EXPECT_EQ(source.GetBodyText(TEXT_GUNZIP), QStringLiteral("<title>店铺首页</title>"));
}

TEST_F(UrlSourceTest, RealGbkListingIsReadAsTheShopServedIt)
{
    const QByteArray page = ReadRealPage(QStringLiteral("taobao-listing-1.html"));
    m_server.Route("/search.htm",
                   TestHttpServer::Body(Std(GzipBytes(page)), "text/html; charset=GBK",
                                        {{"Content-Encoding", "gzip"}}));
    CUrlSource source;
    ASSERT_TRUE(source.Fetch(PageRequest(m_server.Url("/search.htm")), 0));
    const QString text = source.GetBodyText(TEXT_GUNZIP);
    // A saved listing goes through both steps, inflating and GBK decoding. The 24 items and two
    // next-page links show that no part was lost, and the Chinese text would not match if the
    // wrong decoder had been used.
    EXPECT_EQ(text.count(QStringLiteral("<dl class=\"item")), 24);
    EXPECT_EQ(text.count(QStringLiteral(">下一页</a>")), 2);
    EXPECT_TRUE(text.contains(QStringLiteral("排序：")));
}

TEST_F(UrlSourceTest, ZlibBodyUnderAGzipLabelIsRecognisedByItsHeader)
{
    const QByteArray page = QStringLiteral("<title>店铺</title>").toUtf8();
    // The header says gzip while the body carries a zlib wrapper, so an inflater that trusted the
    // label would fail on the first bytes.
    m_server.Route("/zlib", TestHttpServer::Body(Std(ZlibBytes(page)), "text/html; charset=utf-8",
                                                 {{"Content-Encoding", "gzip"}}));
    CUrlSource source;
    ASSERT_TRUE(source.Fetch(PageRequest(m_server.Url("/zlib")), 0));
    EXPECT_TRUE(source.m_bGzip);
    EXPECT_EQ(source.GetBodyText(TEXT_GUNZIP | TEXT_UTF8), QStringLiteral("<title>店铺</title>"));
}

TEST_F(UrlSourceTest, GzipAnywhereInTheHeadersCountsEvenOnAPlainBody)
{
    // The word "gzip" occurs only inside "gzipper" in an unrelated header. That is enough to set
    // the flag, and inflating "plain" then fails and gives an empty text instead of the raw body.
    m_server.Route("/cookie",
                   TestHttpServer::Body("plain", "text/html", {{"X-Note", "served-by-gzipper"}}));
    CUrlSource source;
    ASSERT_TRUE(source.Fetch(PageRequest(m_server.Url("/cookie")), 0));
    EXPECT_TRUE(source.m_bGzip);
    EXPECT_EQ(source.GetBodyText(TEXT_GUNZIP), QString());
}

TEST_F(UrlSourceTest, ErrorPageIsABodyButNeverAPicture)
{
    m_server.Route("/missing.jpg", TestHttpServer::Body("<html>404</html>", "text/html", {}, 404));
    CUrlSource page;
    // With no target file a 404 counts as a successful fetch and its page is kept for the caller
    // to read.
    ASSERT_TRUE(page.Fetch(PageRequest(m_server.Url("/missing.jpg")), 0));
    EXPECT_EQ(page.m_body, "<html>404</html>");

    const QString picture = FileIn(QStringLiteral("picture.jpg"));
    // The same address with a target file fails instead, so an error page cannot end up saved as a
    // picture.
    ST_HTTPREQUEST request(m_server.Url("/missing.jpg"), picture, 20000);
    request.byRetryDelay = 0;
    CUrlSource source;
    EXPECT_FALSE(source.Fetch(request, FETCH_CACHEWRITE | FETCH_NORELOAD));
    EXPECT_EQ(source.GetBodySize(), 0);
    EXPECT_FALSE(QFile::exists(picture));
    // An empty folder also rules out a leftover temporary file, which the check on the target's
    // name alone would miss.
    EXPECT_EQ(FilesInAppDir(), QStringList());
}

TEST_F(UrlSourceTest, RedirectsAreFollowedAndTheLastHeadersKept)
{
    // The first hop gives a relative address and the second an absolute one with status 301, so
    // both forms have to be resolved.
    m_server.Route("/old", TestHttpServer::Redirect("/middle"));
    m_server.Route("/middle", TestHttpServer::Redirect(Std(m_server.Url("/new").toUtf8()), 301));
    m_server.Route("/new", TestHttpServer::Body("arrived", "text/plain", {{"X-Final", "yes"}}));
    CUrlSource source;
    ASSERT_TRUE(source.Fetch(PageRequest(m_server.Url("/old")), 0));
    EXPECT_EQ(source.m_body, "arrived");
    EXPECT_TRUE(source.m_strRawHeaders.contains(QStringLiteral("X-Final: yes")));
    // Headers of the intermediate answers must be dropped. If they were appended, the Location of
    // a redirect would still be found here.
    EXPECT_FALSE(source.m_strRawHeaders.contains(QStringLiteral("Location")));
}

TEST_F(UrlSourceTest, SizeLimitsApplyAtAllThreePoints)
{
    const std::string kb(1024, 'x');
    m_server.Route("/1024", TestHttpServer::Body(kb, "image/jpeg"));
    m_server.Route("/1025", TestHttpServer::Body(kb + "y", "image/jpeg"));
    m_server.Route("/chunked1025", TestHttpServer::Chunked(kb + "y", "image/jpeg"));
    m_server.Route("/chunked1023", TestHttpServer::Chunked(kb.substr(1), "image/jpeg"));
    // Limits are in units of 1024 bytes, zero means no limit, and both ends are inclusive: 1024
    // bytes pass a maximum of 1 and a minimum of 1, while 1025 fail the maximum and 1023 fail the
    // minimum. Chunked answers announce no length, so their excess shows only while the bytes are
    // counted.
    struct Case
    {
        const char* path;
        std::uint32_t minKB, maxKB;
        bool expected;
    } cases[] = {
        {"/1024", 0, 1, true},         {"/1025", 0, 1, false},        // announced length
        {"/chunked1025", 0, 1, false},                                // running length
        {"/1024", 1, 0, true},         {"/chunked1023", 1, 0, false}, // final length
        {"/1025", 1, 2, true},
    };
    for (const Case& c : cases)
    {
        const QString target = FileIn(QStringLiteral("limit.jpg"));
        // A case that succeeds leaves its file behind, which would make the existence check of the
        // next failing case wrong.
        QFile::remove(target);
        ST_HTTPREQUEST request(m_server.Url(c.path), target, 20000);
        request.nMinSizeKB = c.minKB;
        request.nMaxSizeKB = c.maxKB;
        request.byRetryDelay = 0;
        CUrlSource source;
        EXPECT_EQ(source.Fetch(request, 0), c.expected)
            << c.path << ' ' << c.minKB << ' ' << c.maxKB;
        EXPECT_EQ(QFile::exists(target), c.expected) << c.path;
    }
    // The announced length fails before the body is read.
    ST_HTTPREQUEST request(m_server.Url("/1025"), QString(), 20000);
    request.nMaxSizeKB = 1;
    request.byRetryDelay = 0;
    CUrlSource source;
    EXPECT_FALSE(source.Fetch(request, 0));
    // Zero rather than some partial count shows that no body byte was taken in.
    EXPECT_EQ(source.GetBodySize(), 0);
}

TEST_F(UrlSourceTest, EmptyAnswerGivesAnEmptyFile)
{
    m_server.Route("/empty", TestHttpServer::Body("", "image/jpeg"));
    const QString target = FileIn(QStringLiteral("empty.jpg"));
    ST_HTTPREQUEST request(m_server.Url("/empty"), target, 20000);
    CUrlSource source;
    // A body of no bytes is a valid result, so the target is still created instead of being left
    // out.
    ASSERT_TRUE(source.Fetch(request, 0));
    EXPECT_TRUE(QFile::exists(target));
    EXPECT_EQ(QFileInfo(target).size(), 0);
}

TEST_F(UrlSourceTest, FailedDownloadNeverTouchesAnEarlierFile)
{
    const std::string body(50000, 'p');
    // Announces 50000 bytes but closes after 20000, so the loss can be told only by comparing with
    // the announced length.
    m_server.Route("/cut.jpg", TestHttpServer::Truncated(body, body.size(), 20000));
    m_server.Route("/good.jpg", TestHttpServer::Body(body, "image/jpeg"));
    const QString target = FileIn(QStringLiteral("picture.jpg"));
    {
        QFile earlier(target);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier picture");
    }
    CUrlSource source;
    ST_HTTPREQUEST cut(m_server.Url("/cut.jpg"), target, 20000);
    cut.byRetryDelay = 0;
    EXPECT_FALSE(source.Fetch(cut, 0));
    // The old contents must survive a failure in the middle of the body, so the target may be
    // replaced only once the new body is complete.
    EXPECT_EQ(ReadAll(target), "earlier picture");
    EXPECT_EQ(FilesInAppDir(), QStringList{QStringLiteral("picture.jpg")});

    // The source that has just failed is used again, so nothing of the cut transfer may remain in
    // it. This time the earlier file is replaced.
    ASSERT_TRUE(source.Fetch(ST_HTTPREQUEST(m_server.Url("/good.jpg"), target, 20000), 0));
    EXPECT_EQ(ReadAll(target), QByteArray::fromStdString(body));
    EXPECT_EQ(FilesInAppDir(), QStringList{QStringLiteral("picture.jpg")});
}

TEST_F(UrlSourceTest, StalledBodyFailsAfterTheReadTimeOut)
{
    const std::string body(40000, 's');
    // Sends 1000 bytes and then falls silent for four seconds.
    m_server.Route("/stall", TestHttpServer::Stalling(body, 1000, milliseconds(4000)));
    ST_HTTPREQUEST request(m_server.Url("/stall"), QString(), 20000);
    request.nReadTimeout = 1000;
    CUrlSource source;
    const auto start = steady_clock::now();
    // FetchOnce makes a single attempt, so the measured time holds no retries or pauses.
    EXPECT_FALSE(source.FetchOnce(request, 0));
    const auto elapsed = steady_clock::now() - start;
    // The bound lies between the one-second time-out and the four-second stall: a fetch that
    // waited for the server to resume would exceed it.
    EXPECT_LT(elapsed, milliseconds(3500));
    // The bytes received before the stall remain counted after the failure, so a non-zero size
    // does not mean success.
    EXPECT_EQ(source.GetBodySize(), 1000);
}

// A fetch may take ten of its longest time-outs in all; one whose file may
// be larger than a picture's ceiling (a video) as much longer as its ceiling
// is larger, so that it needs no faster line than a picture. Pages and
// pictures keep their limit.
TEST(WholeFetchLimit, GrowsWithTheCeilingOfTheFile)
{
    constexpr qint64 kMB = 1024 * 1024;
    // The base is ten times the longer time-out: 20000 and 30000 give 300000. With a target file
    // it is multiplied by the ceiling divided by 64 MB, rounded up and at least one: 512 MB gives
    // 8 times 200000, or 1600000, and a single byte above 64 MB already doubles it to 400000. A
    // ceiling of zero counts as a picture's, and an empty file name keeps the factor at one.
    const struct
    {
        const char* what;
        const char* file;
        std::uint32_t connectMs;
        std::uint32_t readMs;
        qint64 mostFileBytes;
        std::int64_t expected;
    } cases[] = {
        {"a page", "", 20000, 10000, 0, 200000},
        {"a picture", "/tmp/p.jpg", 20000, 30000, 0, 300000},
        {"a file of a picture's ceiling", "/tmp/p.jpg", 20000, 10000, 64 * kMB, 200000},
        {"a file below it", "/tmp/p.jpg", 20000, 10000, 10 * kMB, 200000},
        {"a video", "/tmp/v.mp4", 20000, 10000, 512 * kMB, 1600000},
        {"a ceiling a little above", "/tmp/v.mp4", 20000, 10000, 64 * kMB + 1, 400000},
        {"a page never grows", "", 20000, 10000, 512 * kMB, 200000},
    };
    for (const auto& c : cases)
    {
        ST_HTTPREQUEST request(QStringLiteral("https://cloud.video.taobao.com/v.mp4"),
                               QString::fromLatin1(c.file), c.connectMs);
        request.nReadTimeout = c.readMs;
        request.nMostFileBytes = c.mostFileBytes;
        EXPECT_EQ(WholeFetchLimitMs(request), c.expected) << c.what;
    }
}

TEST_F(UrlSourceTest, AnswerThatNeverBeginsFailsAfterTheConnectTimeOut)
{
    // The connection itself is accepted at once and only the answer is held back for three
    // seconds.
    m_server.Route("/silent",
                   [](const httplib::Request&, httplib::Response& response)
                   {
                       std::this_thread::sleep_for(milliseconds(3000));
                       response.set_content("late", "text/plain");
                   });
    ST_HTTPREQUEST request(m_server.Url("/silent"), QString(), 20000);
    // The connect time-out thus also covers the wait for the answer to begin, not just the opening
    // of the connection.
    request.nConnectTimeout = 1000;
    CUrlSource source;
    const auto start = steady_clock::now();
    EXPECT_FALSE(source.FetchOnce(request, 0));
    // Just under the server's three seconds, so a fetch that waited for the late answer cannot
    // pass.
    EXPECT_LT(steady_clock::now() - start, milliseconds(2900));
}

TEST_F(UrlSourceTest, TruncatedGzipPageGivesTheTextThatInflated)
{
    const QByteArray page = QByteArray("<li>宝贝</li>").repeated(4000);
    const QByteArray packed = GzipBytes(page);
    // The server announces the length of the half it sends, so the transfer is complete and Fetch
    // succeeds. Only the gzip stream inside is cut, which shows when the text is asked for.
    m_server.Route("/cut.htm", TestHttpServer::Body(Std(packed.left(packed.size() / 2)),
                                                    "text/html; charset=utf-8",
                                                    {{"Content-Encoding", "gzip"}}));
    CUrlSource source;
    ASSERT_TRUE(source.Fetch(PageRequest(m_server.Url("/cut.htm")), 0));
    const QString text = source.GetBodyText(TEXT_GUNZIP | TEXT_UTF8);
    EXPECT_GT(text.size(), 100);
    // The whole page has 44000 characters, 4000 times 11. The text must be longer than a mere
    // scrap but shorter than that, so a damaged end must not throw away what was inflated before
    // it.
    EXPECT_LT(text.size(), QString::fromUtf8(page).size());
    EXPECT_TRUE(text.startsWith(QStringLiteral("<li>宝贝</li><li>")));
}

TEST_F(UrlSourceTest, FailedAttemptsLeaveNoFileOrDescriptorOpen)
{
    const std::string body(20000, 'd');
    m_server.Route("/cut.jpg", TestHttpServer::Truncated(body, body.size(), 500));
    m_server.Route("/big.jpg", TestHttpServer::Body(body, "image/jpeg"));
    auto openDescriptors = []
    {
        return QDir(QStringLiteral("/proc/self/fd"))
            .entryList(QDir::NoDotAndDotDot | QDir::System)
            .size();
    };
    // The baseline is taken with the fixture's server already running, so its own listening socket
    // is not mistaken for a leak.
    const qsizetype before = openDescriptors();
    for (int i = 0; i < 20; ++i)
    {
        // Three kinds of failure, sixty in all: a body cut short, a body of 20000 bytes over a
        // limit of 1 KB, and a target in a folder that does not exist.
        ST_HTTPREQUEST cut(m_server.Url("/cut.jpg"), FileIn(QStringLiteral("a.jpg")), 20000);
        ST_HTTPREQUEST limited(m_server.Url("/big.jpg"), FileIn(QStringLiteral("b.jpg")), 20000);
        limited.nMaxSizeKB = 1;
        ST_HTTPREQUEST noFolder(m_server.Url("/big.jpg"), FileIn(QStringLiteral("none/c.jpg")),
                                20000);
        // The list holds pointers because the elements of an initializer list are constant copies,
        // and the delay has to be changed on the requests themselves.
        for (ST_HTTPREQUEST* request : {&cut, &limited, &noFolder})
        {
            request->byRetryDelay = 0;
            CUrlSource source;
            EXPECT_FALSE(source.Fetch(*request, 0));
        }
    }
    // The server in this process closes its side of each connection on its
    // own threads; a descriptor the client leaked would never go.
    for (int wait = 0; wait < 100 && openDescriptors() != before; ++wait)
        std::this_thread::sleep_for(milliseconds(20));
    // Reached after at most about two seconds of waiting, so a count that is still too high fails
    // the test instead of hanging it.
    EXPECT_EQ(openDescriptors(), before);
    EXPECT_EQ(FilesInAppDir(), QStringList());
}

TEST_F(UrlSourceTest, UnreachableOrUnsplittableAddressesFail)
{
    CUrlSource source;
    // In turn: no host, no scheme, a scheme that is not HTTP, and an empty address.
    for (const QString& address :
         {QStringLiteral("http:///no-host"), QStringLiteral("no scheme at all"),
          QStringLiteral("ftp://127.0.0.1/file"), QString()})
    {
        ST_HTTPREQUEST request(address, QString(), 2000);
        request.byRetryDelay = 0;
        EXPECT_FALSE(source.Fetch(request, 0)) << address.toStdString();
    }
    // A port nobody listens on.
    TestHttpServer closed;
    // Takes a well-formed local address from a running server and swaps its port for 1, so the
    // address can be split and only the connecting fails.
    const QString refused =
        closed.Url("/x").replace(QString::number(closed.Port()), QStringLiteral("1"));
    ST_HTTPREQUEST request(refused, QString(), 2000);
    request.byRetryDelay = 0;
    EXPECT_FALSE(source.Fetch(request, 0));
    // None of the failures may have reached the fixture's server, not even through a fallback.
    EXPECT_EQ(m_server.Requests(), 0);
}

TEST_F(UrlSourceTest, AttemptsArePausedAfterEveryFailure)
{
    // An address without a host fails without any network traffic, so the time measured is nearly
    // all pauses.
    ST_HTTPREQUEST request(QStringLiteral("http:///no-host"), QString(), 2000);
    request.byAttempts = 2;
    request.byRetryDelay = 1;
    CUrlSource source;
    const auto start = steady_clock::now();
    EXPECT_FALSE(source.Fetch(request, 0));
    // Two attempts with a delay of one second take at least 2000 ms, so the pause follows the last
    // failure as well. A pause only between attempts would give 1000.
    EXPECT_GE(steady_clock::now() - start, milliseconds(2000));

    // Zero attempts means the fetch fails without trying and without pausing.
    request.byAttempts = 0;
    const auto none = steady_clock::now();
    EXPECT_FALSE(source.Fetch(request, 0));
    EXPECT_LT(steady_clock::now() - none, milliseconds(500));
}

TEST_F(UrlSourceTest, SecondAttemptSucceedsAfterATruncatedFirst)
{
    const std::string body(30000, 'r');
    std::atomic<int> calls{0};
    // The handler holds references to the locals above, so the route must not be requested once
    // this test has returned.
    m_server.Route("/flaky",
                   [&](const httplib::Request& request, httplib::Response& response)
                   {
                       // Truncated and Body each build a handler, which is called on the spot with
                       // the current request. The first call gets 100 of the 30000 bytes, later
                       // ones the whole body.
                       if (calls++ == 0)
                           TestHttpServer::Truncated(body, body.size(), 100)(request, response);
                       else
                           TestHttpServer::Body(body, "image/jpeg")(request, response);
                   });
    ST_HTTPREQUEST request(m_server.Url("/flaky"), FileIn(QStringLiteral("flaky.jpg")), 20000);
    request.byAttempts = 2;
    request.byRetryDelay = 0;
    CUrlSource source;
    ASSERT_TRUE(source.Fetch(request, 0));
    EXPECT_EQ(m_server.Requests("/flaky"), 2);
    // Exactly 30000, not 30100: the bytes of the failed attempt must be discarded before the
    // second one writes.
    EXPECT_EQ(ReadAll(request.strFilePath).size(), 30000);
}

TEST_F(UrlSourceTest, ValidationRejectsShortOrMarkedBodies)
{
    m_server.Route("/checked", TestHttpServer::Body("a body with a BLOCKED mark", "text/plain"));
    struct Case
    {
        std::uint32_t minLength;
        QByteArray rejectMark;
        bool expected;
    } cases[] = {
        {0, {}, true}, {26, {}, false}, {25, {}, true}, {0, "BLOCKED", false}, {0, "absent", true}};
    for (const Case& c : cases)
    {
        ST_HTTPREQUEST request = PageRequest(m_server.Url("/checked"));
        request.nMinLength = c.minLength;
        request.rejectMark = c.rejectMark;
        request.byRetryDelay = 0;
        CUrlSource source;
        EXPECT_EQ(source.Fetch(request, 0), c.expected)
            << c.minLength << c.rejectMark.toStdString();
    }
}

TEST_F(UrlSourceTest, CutMarkersKeepThePartBetweenThem)
{
    m_server.Route("/cut",
                   TestHttpServer::Body("junk<start>old<start>wanted<end>rest", "text/plain"));
    ST_HTTPREQUEST request = PageRequest(m_server.Url("/cut"));
    request.cutStart = "<start>";
    request.cutEnd = "<end>";
    CUrlSource source;
    ASSERT_TRUE(source.Fetch(request, 0));
    // The start marker occurs twice and the cut begins after the second. Starting at the first
    // would give "old<start>wanted". The markers themselves are not kept.
    EXPECT_EQ(source.m_body, "wanted");
}

// A client keeps the connection the server left open for its next fetch,
// directly and through the proxy; another client opens its own.
TEST_F(UrlSourceTest, AClientFetchesAgainOverItsOpenConnection)
{
    m_server.Route("/first", TestHttpServer::Body("one", "text/html"));
    m_server.Route("/second", TestHttpServer::Body("two", "text/html"));
    m_server.Route("http://shop1.taobao.com/third", TestHttpServer::Body("three", "text/html"));
    m_server.Route("http://shop1.taobao.com/fourth", TestHttpServer::Body("four", "text/html"));
    CUrlSource client;
    ASSERT_TRUE(client.Fetch(PageRequest(m_server.Url("/first")), 0));
    ASSERT_TRUE(client.Fetch(PageRequest(m_server.Url("/second")), 0));
    EXPECT_EQ(client.m_body, "two");
    // The remote port is the client's end of the connection, so equal ports mean one connection.
    // It is read now because the other client's fetch below replaces the last request to this
    // route.
    const int port = m_server.LastRequest("/first").remote_port;
    EXPECT_EQ(m_server.LastRequest("/second").remote_port, port);

    CUrlSource other;
    ASSERT_TRUE(other.Fetch(PageRequest(m_server.Url("/first")), 0));
    // The first client is still alive and holding its connection, so a new one has to come from
    // another port.
    EXPECT_NE(m_server.LastRequest("/first").remote_port, port);

    // A proxy is asked for the full address, which is why the shop routes are keyed by whole URLs.
    // The test server plays the proxy, and the shop's host is not contacted.
    qputenv("http_proxy", m_server.Url("").toUtf8());
    const bool proxied =
        client.Fetch(PageRequest(QStringLiteral("http://shop1.taobao.com/third")), 0) &&
        client.Fetch(PageRequest(QStringLiteral("http://shop1.taobao.com/fourth")), 0);
    // Cleared before the assertion, because a failing ASSERT leaves the test at once and later
    // tests would inherit the proxy.
    qunsetenv("http_proxy");
    ASSERT_TRUE(proxied);
    EXPECT_EQ(client.m_body, "four");
    // Compared with each other and not with the earlier port, since going over to the proxy may
    // open a new connection.
    EXPECT_EQ(m_server.LastRequest("http://shop1.taobao.com/fourth").remote_port,
              m_server.LastRequest("http://shop1.taobao.com/third").remote_port);
}

TEST_F(UrlSourceTest, ProxyFromTheEnvironmentCarriesShopAddresses)
{
    // The query is part of the key, so the route matches only if the proxy receives the address
    // complete.
    m_server.Route("http://shop123.taobao.com/search.htm?pageNo=2",
                   TestHttpServer::Body("page two", "text/html"));
    qputenv("http_proxy", m_server.Url("").toUtf8());
    CUrlSource source;
    const bool fetched = source.Fetch(
        PageRequest(QStringLiteral("http://shop123.taobao.com/search.htm?pageNo=2")), 0);
    qunsetenv("http_proxy");
    ASSERT_TRUE(fetched);
    EXPECT_EQ(source.m_body, "page two");
}

TEST_F(UrlSourceTest, HttpsIsServedAndItsCertificateChecked)
{
    const QString certificate = FileIn(QStringLiteral("server.pem"));
    const QString key = FileIn(QStringLiteral("server.key"));
    QProcess openssl;
    // Makes a self-signed certificate valid for one day. The address is also given as an
    // alternative name of type IP, since the client connects by number, and -nodes leaves the key
    // without a passphrase so the server can load it unattended.
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                   QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-keyout"), key, QStringLiteral("-out"), certificate,
                   QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=IP:127.0.0.1")});
    ASSERT_TRUE(openssl.waitForFinished(30000));
    ASSERT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().toStdString();

    TestHttpServer secure(certificate, key);
    secure.Route("/secure", TestHttpServer::Body("secure page", "text/html"));
    ST_HTTPREQUEST request = PageRequest(secure.Url("/secure"));
    request.byRetryDelay = 0;
    CUrlSource source;
    // A certificate nobody vouches for is refused.
    EXPECT_FALSE(source.Fetch(request, 0));
    // Naming the certificate as its own authority makes it acceptable. The same source has just
    // been refused, so the variable must be looked up for each fetch and the earlier refusal must
    // not stick.
    qputenv("CURL_CA_BUNDLE", certificate.toLocal8Bit());
    const bool fetched = source.Fetch(request, 0);
    qunsetenv("CURL_CA_BUNDLE");
    ASSERT_TRUE(fetched);
    EXPECT_EQ(source.m_body, "secure page");
}

TEST_F(UrlSourceTest, LargeBodyReachesTheFileWhole)
{
    std::string body(6 * 1024 * 1024, '\0');
    for (size_t i = 0; i < body.size(); ++i)
        body[i] = static_cast<char>(i * 7 + i / 251);
    m_server.Route("/big.jpg", TestHttpServer::Body(body, "image/jpeg"));
    const QString target = FileIn(QStringLiteral("big.jpg"));
    CUrlSource source;
    ASSERT_TRUE(source.Fetch(ST_HTTPREQUEST(m_server.Url("/big.jpg"), target, 20000),
                             FETCH_CACHEWRITE | FETCH_NORELOAD));
    EXPECT_EQ(ReadAll(target), QByteArray::fromStdString(body));
    EXPECT_EQ(source.GetBodySize(), static_cast<qsizetype>(body.size()));
    // Without the cache, a body that goes to a file is not held in memory.
    QFile::remove(target);
    ASSERT_TRUE(source.Fetch(ST_HTTPREQUEST(m_server.Url("/big.jpg"), target, 20000), 0));
    EXPECT_EQ(ReadAll(target), QByteArray::fromStdString(body));
    // The size is counted from what was received, not taken from m_body, which is empty here.
    // Callers that need the length must ask GetBodySize.
    EXPECT_EQ(source.GetBodySize(), static_cast<qsizetype>(body.size()));
    EXPECT_TRUE(source.m_body.isEmpty());
}

} // namespace
