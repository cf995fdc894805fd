// SPDX-License-Identifier: GPL-3.0-or-later

#include "net/responsecache.h"

#include <QDirIterator>

#include "tests/net/nettestfixture.h"

namespace
{

// Runs fetches through the real request code against the local test server and tells a cache hit
// from a miss by the server's request count, since a hit leaves that count unchanged. Each test
// gets its own temporary program folder from the base fixture, so a cache filled by one test
// cannot serve another. The last two tests leave the fixture out and call the cache class
// directly.
class ResponseCacheTest : public NetTest
{
protected:
    // Each call uses a new CUrlSource, so an answer can't be carried over in the object. Every
    // call saves to the same picture.jpg.
    bool FetchPicture(const std::string& path, int options)
    {
        ST_HTTPREQUEST request(m_server.Url(path), FileIn(QStringLiteral("picture.jpg")), 20000);
        CUrlSource source;
        return source.Fetch(request, options);
    }

    // Searches subfolders too, and gives an empty list when the cache folder doesn't exist, so
    // isEmpty() also holds if nothing ever created it.
    QStringList CacheFiles() const
    {
        QStringList files;
        QDirIterator it(AppDir() + QStringLiteral("cache"), QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(it.next());
        return files;
    }
};

TEST_F(ResponseCacheTest, FreshAnswerIsServedFromTheCacheOnlyWhenAllowed)
{
    m_server.Route("/fresh.jpg", TestHttpServer::Body("fresh picture", "image/jpeg",
                                                      {{"Cache-Control", "max-age=600"}}));
    ASSERT_TRUE(FetchPicture("/fresh.jpg", FETCH_CACHEWRITE | FETCH_NORELOAD));
    // The answer just stored is good for 600 s, so this fetch must not reach the server and the
    // count stays at 1.
    ASSERT_TRUE(FetchPicture("/fresh.jpg", FETCH_CACHEWRITE | FETCH_NORELOAD));
    EXPECT_EQ(m_server.Requests("/fresh.jpg"), 1);
    EXPECT_EQ(ReadAll(FileIn(QStringLiteral("picture.jpg"))), "fresh picture");
    // Option 0 neither reads nor writes the cache.
    ASSERT_TRUE(FetchPicture("/fresh.jpg", 0));
    EXPECT_EQ(m_server.Requests("/fresh.jpg"), 2);
    // Reading only: the entry written before serves.
    ASSERT_TRUE(FetchPicture("/fresh.jpg", FETCH_NORELOAD));
    EXPECT_EQ(m_server.Requests("/fresh.jpg"), 2);
}

TEST_F(ResponseCacheTest, OptionZeroNeverWritesTheCache)
{
    m_server.Route("/page",
                   TestHttpServer::Body("page", "text/html", {{"Cache-Control", "max-age=600"}}));
    ASSERT_TRUE(FetchPicture("/page", 0));
    // This fetch may read the cache but not write it. It reaches the server only if the first one
    // stored nothing, and it leaves the folder empty for the last check.
    ASSERT_TRUE(FetchPicture("/page", FETCH_NORELOAD));
    EXPECT_EQ(m_server.Requests("/page"), 2);
    EXPECT_TRUE(CacheFiles().isEmpty());
}

TEST_F(ResponseCacheTest, StaleAnswerIsRevalidated)
{
    m_server.Route("/tagged.jpg",
                   [](const httplib::Request& request, httplib::Response& response)
                   {
                       // The quotes belong to the ETag value, so the comparison has to include
                       // them.
                       if (request.get_header_value("If-None-Match") == "\"v1\"")
                       {
                           response.status = 304;
                           return;
                       }
                       response.set_header("ETag", "\"v1\"");
                       // A lifetime of zero makes the entry stale at once, so the next fetch has
                       // to ask the server without the test waiting.
                       response.set_header("Cache-Control", "max-age=0");
                       response.set_content("tagged picture", "image/jpeg");
                   });
    ASSERT_TRUE(FetchPicture("/tagged.jpg", FETCH_CACHEWRITE | FETCH_NORELOAD));
    // With the first copy gone, the text read at the end must come from the second fetch. Its 304
    // carries no body, so the bytes can only be the cached ones.
    QFile::remove(FileIn(QStringLiteral("picture.jpg")));
    ASSERT_TRUE(FetchPicture("/tagged.jpg", FETCH_CACHEWRITE | FETCH_NORELOAD));
    EXPECT_EQ(m_server.Requests("/tagged.jpg"), 2);
    EXPECT_EQ(m_server.LastRequest("/tagged.jpg").get_header_value("If-None-Match"), "\"v1\"");
    EXPECT_EQ(ReadAll(FileIn(QStringLiteral("picture.jpg"))), "tagged picture");
}

TEST_F(ResponseCacheTest, NoStoreAndLifetimelessAnswersAreNotKept)
{
    // no-store has to win over the max-age beside it; the second route names no lifetime at all.
    m_server.Route(
        "/private.jpg",
        TestHttpServer::Body("p", "image/jpeg", {{"Cache-Control", "no-store, max-age=600"}}));
    m_server.Route("/bare.jpg", TestHttpServer::Body("b", "image/jpeg"));
    for (const char* path : {"/private.jpg", "/bare.jpg"})
    {
        ASSERT_TRUE(FetchPicture(path, FETCH_CACHEWRITE | FETCH_NORELOAD));
        ASSERT_TRUE(FetchPicture(path, FETCH_CACHEWRITE | FETCH_NORELOAD));
        EXPECT_EQ(m_server.Requests(path), 2) << path;
    }
    EXPECT_TRUE(CacheFiles().isEmpty());
}

TEST_F(ResponseCacheTest, DamagedEntryIsAMiss)
{
    m_server.Route("/fresh.jpg", TestHttpServer::Body("fresh picture", "image/jpeg",
                                                      {{"Cache-Control", "max-age=600"}}));
    ASSERT_TRUE(FetchPicture("/fresh.jpg", FETCH_CACHEWRITE | FETCH_NORELOAD));
    const QStringList files = CacheFiles();
    ASSERT_EQ(files.size(), 1);
    QByteArray bytes = ReadAll(files.first());
    // XOR with a nonzero value always changes the byte, and the file keeps its length, so its size
    // doesn't give the damage away.
    bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x55);
    QFile damaged(files.first());
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(bytes);
    // Closing flushes the damaged bytes to disk before the next fetch reads them.
    damaged.close();
    ASSERT_TRUE(FetchPicture("/fresh.jpg", FETCH_CACHEWRITE | FETCH_NORELOAD));
    EXPECT_EQ(m_server.Requests("/fresh.jpg"), 2);
    EXPECT_EQ(ReadAll(FileIn(QStringLiteral("picture.jpg"))), "fresh picture");
}

TEST(ResponseCacheBound, OldestAnswersLeaveFirst)
{
    QTemporaryDir dir;
    CResponseCache cache(dir.path(), 40000);
    const QString headers = QStringLiteral("HTTP/1.1 200 OK\r\nCache-Control: max-age=600\r\n\r\n");
    // Ten bodies of 10000 bytes make 100000 against a bound of 40000, so storing the later ones
    // has to push out the early ones.
    for (int i = 0; i < 10; ++i)
    {
        cache.Store(QStringLiteral("http://img.example/%1.jpg").arg(i),
                    {headers, QByteArray(10000, static_cast<char>('a' + i)),
                     QDateTime::currentMSecsSinceEpoch()});
    }
    EXPECT_TRUE(cache.Lookup(QStringLiteral("http://img.example/9.jpg")).has_value());
    EXPECT_FALSE(cache.Lookup(QStringLiteral("http://img.example/0.jpg")).has_value());
    // Adds up the real file sizes, so whatever is stored besides the bodies counts towards the
    // bound too.
    qint64 total = 0;
    QDirIterator it(dir.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        total += QFileInfo(it.next()).size();
    EXPECT_LE(total, 40000);
}

TEST(ResponseCacheFreshness, FollowsTheCachingHeaders)
{
    // This is 14 Nov 2023 22:13:20 GMT in milliseconds, the same moment as the Date headers below.
    const std::int64_t now = 1'700'000'000'000;
    struct Case
    {
        const char* headers;
        // How long ago the answer was stored. An Age header adds to it: 30 s plus 31 s is 61 s,
        // past a max-age of 60. Expires minus Date gives 3600 s, so 3599 s is fresh and 3601 s is
        // not. With only Last-Modified, ten days back, 86000 s still counts as fresh, within a
        // tenth of that span (86400 s). An ETag alone gives no lifetime, so even age 0 is stale.
        std::int64_t ageMs;
        bool fresh;
    } cases[] = {
        {"Cache-Control: max-age=60", 59000, true},
        {"Cache-Control: max-age=60", 61000, false},
        {"Cache-Control: max-age=60\r\nAge: 30", 31000, false},
        {"Cache-Control: no-cache, max-age=60", 0, false},
        {"Date: Tue, 14 Nov 2023 22:13:20 GMT\r\nExpires: Tue, 14 Nov 2023 23:13:20 GMT", 3599000,
         true},
        {"Date: Tue, 14 Nov 2023 22:13:20 GMT\r\nExpires: Tue, 14 Nov 2023 23:13:20 GMT", 3601000,
         false},
        {"Date: Tue, 14 Nov 2023 22:13:20 GMT\r\nLast-Modified: Sat, 04 Nov 2023 22:13:20 GMT",
         86000000, true},
        {"ETag: \"x\"", 0, false},
    };
    for (const Case& c : cases)
    {
        const ST_CACHEDANSWER answer{QStringLiteral("HTTP/1.1 200 OK\r\n") +
                                         QString::fromLatin1(c.headers) +
                                         QStringLiteral("\r\n\r\n"),
                                     {},
                                     now - c.ageMs};
        EXPECT_EQ(CResponseCache::IsFresh(answer, now), c.fresh) << c.headers;
    }
}

} // namespace
