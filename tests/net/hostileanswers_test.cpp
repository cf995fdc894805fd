// SPDX-License-Identifier: GPL-3.0-or-later

#include "net/urlsource.h"

#include <netdb.h>
#include <netinet/in.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "net/failurewords.h"
#include "net/gunzip.h"
#include "text/pagedump.h"
#include "tests/net/nettestfixture.h"
#include "tests/support/localsockets.h"
#include "tests/support/scopedenv.h"

namespace
{

using std::chrono::milliseconds;

// Servers that answer as no honest server would: bodies without end, bodies
// that come a byte at a time, bodies shorter than they say, redirects into
// this machine. None of them may hold a fetch for long, fill the memory or
// the disk, or leave a file that is not the picture.
class HostileAnswerTest : public NetTest
{
protected:
    // An answer whose body is sent piece by piece, a pause before each,
    // until count pieces have gone or the client has left.
    static TestHttpServer::Handler Trickle(std::string piece, int count, milliseconds pause)
    {
        return [piece = std::move(piece), count, pause](const httplib::Request&,
                                                        httplib::Response& response)
        {
            response.set_content_provider(piece.size() * static_cast<size_t>(count), "image/jpeg",
                                          [piece, pause](size_t, size_t, httplib::DataSink& sink)
                                          {
                                              std::this_thread::sleep_for(pause);
                                              return sink.write(piece.data(), piece.size());
                                          });
        };
    }

    // A picture request as the pool makes it, without a largest size.
    ST_HTTPREQUEST PictureRequest(const QString& address) const
    {
        ST_HTTPREQUEST request(address, FileIn(QStringLiteral("picture.jpg")), 20000);
        request.byRetryDelay = 0;
        return request;
    }
};

// The machine's own name when it resolves to 127.0.0.1; empty else.
QString OwnLoopbackName()
{
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0)
        return {};
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    const int failure = getaddrinfo(name, nullptr, &hints, &found);
    const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> owned(found, &freeaddrinfo);
    for (const addrinfo* entry = failure == 0 ? found : nullptr; entry != nullptr;
         entry = entry->ai_next)
    {
        if (reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr.s_addr ==
            htonl(INADDR_LOOPBACK))
            return QString::fromLocal8Bit(name);
    }
    return {};
}

// A gzip page that inflates far beyond any real page is cut at the page
// limit, and read once however often its text is asked for.
TEST_F(HostileAnswerTest, ACompressedPageThatExpandsWithoutEndIsCut)
{
    const QByteArray bomb = GzipBytes(QByteArray(kMaxPageBytes + 4 * 1024 * 1024, 'a'));
    ASSERT_LT(bomb.size(), 1024 * 1024);
    m_server.Route("/bomb", TestHttpServer::Body(Std(bomb), "text/html; charset=utf-8",
                                                 {{"Content-Encoding", "gzip"}}));
    CUrlSource source;
    ASSERT_TRUE(source.Fetch(PageRequest(m_server.Url("/bomb")), 0));
    const QByteArray& inflated = source.InflatedBody();
    EXPECT_EQ(inflated.size(), kMaxPageBytes);
    EXPECT_EQ(source.GetBodyText(TEXT_GUNZIP | TEXT_UTF8).size(), kMaxPageBytes);
    EXPECT_EQ(source.InflatedBody().constData(), inflated.constData());
}

// Bodies that end too late, or never, fail the fetch and leave no file.
TEST_F(HostileAnswerTest, BodiesWithoutEndOrThatCrawlFailAndStoreNothing)
{
    m_server.Route("/endless",
                   [](const httplib::Request&, httplib::Response& response)
                   {
                       response.set_chunked_content_provider(
                           "image/jpeg",
                           [](size_t, httplib::DataSink& sink)
                           {
                               static const std::string block(256 * 1024, 'e');
                               return sink.write(block.data(), block.size());
                           });
                   });
    // A byte every 200 ms never lets a read stall for the time-out.
    m_server.Route("/crawl", Trickle("c", 200, milliseconds(200)));
    // Fast enough, but it would go on for a minute.
    m_server.Route("/long", Trickle(std::string(2048, 'l'), 600, milliseconds(100)));
    const struct
    {
        const char* path;
        std::uint32_t timeoutMs;
        FetchResult result;
    } cases[] = {
        {"/endless", 20000, FetchResult::Refused},
        {"/crawl", 1000, FetchResult::Network},
        {"/long", 300, FetchResult::Network},
    };
    for (const auto& c : cases)
    {
        ST_HTTPREQUEST request = PictureRequest(m_server.Url(c.path));
        request.nConnectTimeout = request.nReadTimeout = c.timeoutMs;
        CUrlSource source;
        EXPECT_FALSE(source.FetchOnce(request, 0)) << c.path;
        EXPECT_EQ(source.Outcome().eResult, c.result) << c.path;
        EXPECT_FALSE(QFile::exists(request.strFilePath)) << c.path;
        EXPECT_EQ(FilesInAppDir(), QStringList()) << c.path;
        if (c.result == FetchResult::Network)
        {
            EXPECT_EQ(FetchFailureWords(source.Outcome()), QStringLiteral("连接超时")) << c.path;
        }
    }
}

// A body shorter than its header said is no picture, however the server
// ends it.
TEST_F(HostileAnswerTest, ABodyShorterThanItsLengthIsAFailedFetch)
{
    const std::string half(500, 'h');
    RawAnswerServer closed("HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\nContent-Length: "
                           "1000\r\nConnection: close\r\n\r\n" +
                           half);
    RawAnswerServer chunked("HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\nContent-Length: "
                            "1000\r\nTransfer-Encoding: chunked\r\n\r\n1f4\r\n" +
                            half + "\r\n0\r\n\r\n");
    for (const RawAnswerServer* server : {&closed, &chunked})
    {
        const ST_HTTPREQUEST request = PictureRequest(server->Url(QStringLiteral("/p.jpg")));
        CUrlSource source;
        EXPECT_FALSE(source.Fetch(request, FETCH_CACHEWRITE | FETCH_NORELOAD));
        EXPECT_FALSE(QFile::exists(request.strFilePath));
    }
}

// A picture the server compressed of its own accord is stored as the
// picture, and the request asks for no encoding.
TEST_F(HostileAnswerTest, AnEncodedPictureIsStoredDecoded)
{
    const QByteArray picture = QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray(5000, 'j');
    for (const auto& [path, packed] :
         {std::pair{"/gzip.jpg", GzipBytes(picture)}, std::pair{"/zlib.jpg", ZlibBytes(picture)}})
    {
        m_server.Route(
            path, TestHttpServer::Body(Std(packed), "image/jpeg",
                                       {{"Content-Encoding",
                                         path == std::string("/gzip.jpg") ? "gzip" : "deflate"}}));
        const ST_HTTPREQUEST request = PictureRequest(m_server.Url(path));
        CUrlSource source;
        ASSERT_TRUE(source.Fetch(request, FETCH_CACHEWRITE | FETCH_NORELOAD)) << path;
        EXPECT_EQ(ReadAll(request.strFilePath), picture) << path;
        EXPECT_FALSE(m_server.LastRequest(path).has_header("Accept-Encoding")) << path;
        // The copy the cache keeps comes back as the same picture.
        QFile::remove(request.strFilePath);
        ASSERT_TRUE(source.Fetch(request, FETCH_CACHEWRITE | FETCH_NORELOAD)) << path;
        EXPECT_EQ(ReadAll(request.strFilePath), picture) << path;
    }
}

// A page on the internet cannot make the client fetch from this machine:
// a redirect from a public host to a private one is refused before it is
// followed. Public hosts are reached through the proxy.
TEST_F(HostileAnswerTest, ARedirectFromAPublicHostIntoThisMachineIsRefused)
{
    const ScopedEnv proxy("http_proxy", m_server.Url("").toUtf8());
    TestHttpServer inside;
    inside.Route("/secret", TestHttpServer::Body("internal answer", "image/jpeg"));
    const std::string secret = Std(inside.Url("/secret").toUtf8());
    m_server.Route("http://img.example/a.jpg", TestHttpServer::Redirect(secret));
    m_server.Route("http://img.example/b.jpg",
                   TestHttpServer::Redirect("http://img.example/c.jpg", 301));
    m_server.Route("http://img.example/c.jpg", TestHttpServer::Redirect(secret));
    m_server.Route("http://img.example/d.jpg",
                   TestHttpServer::Redirect("http://img2.example/e.jpg"));
    m_server.Route("http://img2.example/e.jpg",
                   TestHttpServer::Body("public picture", "image/jpeg"));
    const struct
    {
        const char* address;
        bool stored;
    } cases[] = {
        {"http://img.example/a.jpg", false},
        {"http://img.example/b.jpg", false}, // the second step leads inside
        {"http://img.example/d.jpg", true},
    };
    for (const auto& c : cases)
    {
        const ST_HTTPREQUEST request = PictureRequest(QString::fromLatin1(c.address));
        CUrlSource source;
        EXPECT_EQ(source.Fetch(request, 0), c.stored) << c.address;
        EXPECT_EQ(QFile::exists(request.strFilePath), c.stored) << c.address;
        if (!c.stored)
        {
            EXPECT_EQ(source.Outcome().eResult, FetchResult::Redirect) << c.address;
        }
    }
    EXPECT_EQ(inside.Requests(), 0);
    EXPECT_EQ(m_server.Requests("http://img.example/a.jpg"), 1);
}

// A page of a public host cannot make the client fetch from this machine,
// whatever form its address takes, directly or through the proxy; a name
// that resolves to this machine is refused when it connects. An address
// the user gave, or one a page on this machine named, is fetched.
TEST_F(HostileAnswerTest, AnAddressAPublicPageNamesOnThisMachineIsNotFetched)
{
    TestHttpServer inside;
    inside.Route("/secret", TestHttpServer::Body("internal answer", "image/jpeg"));
    const QString port = QString::number(inside.Port());
    const auto at = [&port](const QString& host)
    { return QStringLiteral("http://%1:%2/secret").arg(host, port); };
    QStringList written;
    for (const char* host :
         {"127.0.0.1", "localhost", "[::1]", "2130706433", "0x7f.1", "127.1", "LOCALHOST."})
        written.append(at(QString::fromLatin1(host)));
    // The machine's own name, where it resolves to the loopback address the
    // listener is on.
    std::optional<QString> ownName;
    if (const QString name = OwnLoopbackName(); !name.isEmpty())
        ownName = at(name);
    const QString page = QStringLiteral("http://shop.example/item.htm?id=1");
    for (const bool bProxy : {false, true})
    {
        std::optional<ScopedEnv> proxy;
        if (bProxy)
            proxy.emplace("http_proxy", m_server.Url("").toUtf8());
        QStringList addresses = written;
        // Through the proxy, the proxy resolves the name.
        if (ownName && !bProxy)
            addresses.append(*ownName);
        for (const QString& address : addresses)
        {
            ST_HTTPREQUEST request = PictureRequest(address);
            request.strNamedBy = page;
            CUrlSource source;
            EXPECT_FALSE(source.Fetch(request, FETCH_CACHEWRITE | FETCH_NORELOAD))
                << address.toStdString();
            EXPECT_EQ(source.Outcome().eResult, FetchResult::Private) << address.toStdString();
            EXPECT_FALSE(QFile::exists(request.strFilePath)) << address.toStdString();
        }
    }
    EXPECT_EQ(inside.Requests(), 0);
    EXPECT_EQ(m_server.Requests(), 0);

    // A public picture comes through a proxy on this machine.
    {
        const ScopedEnv proxy("http_proxy", m_server.Url("").toUtf8());
        m_server.Route("http://img.example/p.jpg", TestHttpServer::Body("picture", "image/jpeg"));
        ST_HTTPREQUEST request = PictureRequest(QStringLiteral("http://img.example/p.jpg"));
        request.strNamedBy = page;
        CUrlSource source;
        EXPECT_TRUE(source.Fetch(request, 0));
    }
    for (const QString& namedBy : {QString(), m_server.Url("/item.htm?id=1")})
    {
        ST_HTTPREQUEST request = PictureRequest(written.first());
        request.strNamedBy = namedBy;
        CUrlSource source;
        EXPECT_TRUE(source.Fetch(request, 0)) << namedBy.toStdString();
        EXPECT_EQ(ReadAll(request.strFilePath), QByteArray("internal answer"));
    }
    EXPECT_EQ(inside.Requests(), 2);
}

// A refusal that echoes the request's cookies, in whatever form, leaves
// none of the logins' values in the dump the user is asked to send.
TEST_F(HostileAnswerTest, ARefusalThatEchoesTheCookiesLeavesNoneInTheDump)
{
    m_server.Route("/login", TestHttpServer::Body("in", "text/html",
                                                  {{"Set-Cookie", "cookie2=Zq81login; Path=/"}}));
    m_server.Route("/refused",
                   [](const httplib::Request& request, httplib::Response& response)
                   {
                       response.set_content("<p>Access denied</p><table><tr><td>Cookie</td><td>" +
                                                request.get_header_value("Cookie") +
                                                "</td></tr></table>",
                                            "text/html; charset=utf-8");
                   });
    CUrlSource source;
    ASSERT_TRUE(source.Fetch(PageRequest(m_server.Url("/login")), 0));
    ASSERT_TRUE(source.Fetch(PageRequest(m_server.Url("/refused")), 0));
    const QString page = source.GetBodyText(TEXT_GUNZIP | TEXT_UTF8);
    ASSERT_TRUE(page.contains(QStringLiteral("Zq81login")));
    DumpPageToLog(FileIn(QStringLiteral("log.err")), page);
    AppendLogLine(FileIn(QStringLiteral("log.err")), page);
    const QByteArray log = ReadAll(FileIn(QStringLiteral("log.err")));
    EXPECT_FALSE(
        QString::fromUtf16(reinterpret_cast<const char16_t*>(log.constData()), log.size() / 2)
            .contains(QStringLiteral("Zq81login")));
    EXPECT_GT(log.size(), 100);
}

// The words a user reads for a page that never came name the cause.
TEST_F(HostileAnswerTest, FailuresAreToldInTheUsersWords)
{
    SilentListener silent;
    const struct
    {
        QString address;
        const char* proxy;
        QString words;
    } cases[] = {
        {RefusedAddress(QStringLiteral("/")), nullptr, QStringLiteral("无法连接")},
        {silent.Url(QStringLiteral("/")), nullptr, QStringLiteral("连接超时")},
        {QStringLiteral("http://shop.example/"), "http://no-such-proxy.invalid:8080",
         QStringLiteral("找不到服务器")},
        {QStringLiteral("ftp://shop.example/"), nullptr, QStringLiteral("网址无效")},
    };
    for (const auto& c : cases)
    {
        std::optional<ScopedEnv> proxy;
        if (c.proxy != nullptr)
            proxy.emplace("http_proxy", QByteArray(c.proxy));
        ST_HTTPREQUEST request = PageRequest(c.address);
        request.nConnectTimeout = 500;
        CUrlSource source;
        EXPECT_FALSE(source.Fetch(request, 0)) << c.address.toStdString();
        EXPECT_EQ(FetchFailureWords(source.Outcome()), c.words) << c.address.toStdString();
    }
}

} // namespace
