// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/browsercookies.h"

#include <gtest/gtest.h>

#include <QDateTime>

namespace
{

// Checks the translation between a QNetworkCookie and a line of the cookie file, in both
// directions. A line has seven fields parted by tabs: domain, subdomain flag, path, secure flag,
// expiry in seconds, name and value, with "#HttpOnly_" put before the domain where it applies. One
// table feeds cookies to NetscapeLineFromCookie, another feeds lines to BrowserCookieFromLine, and
// the last test runs a line through both and expects it back unchanged.
constexpr qint64 kLater = 1900000000; // 2030

// Builds a cookie with the fields the tests vary. An expiry of 0 sets no date and so leaves a
// session cookie, while a negative one is a real date before 1970.
QNetworkCookie Cookie(const QByteArray& name, const QByteArray& value, const QString& domain,
                      const QString& path, qint64 expiry = 0, bool bSecure = false,
                      bool bHttpOnly = false)
{
    QNetworkCookie cookie(name, value);
    cookie.setDomain(domain);
    cookie.setPath(path);
    if (expiry != 0)
        cookie.setExpirationDate(QDateTime::fromSecsSinceEpoch(expiry, Qt::UTC));
    cookie.setSecure(bSecure);
    cookie.setHttpOnly(bHttpOnly);
    return cookie;
}

// The browser names a domain cookie's domain with a leading dot and a
// host-only cookie's with the bare host.
TEST(NetscapeLineFromCookie, WritesTheFieldsAsTheCookieFileHasThem)
{
    // The subdomain flag follows the leading dot of the domain, and an empty path is written as
    // "/". Since 0 in the expiry field marks a session cookie, the date of -86400 seconds is
    // written as 1, which keeps it an expired cookie. A cookie without a name, or with a domain
    // that is empty or just a dot, gives an empty line.
    const struct Case
    {
        QNetworkCookie cookie;
        QByteArray expected;
    } cases[] = {
        {Cookie("sid", "v1", QStringLiteral("127.0.0.1"), QStringLiteral("/")),
         "127.0.0.1\tFALSE\t/\tFALSE\t0\tsid\tv1"},
        {Cookie("_tb_token_", "t0k", QStringLiteral(".taobao.com"), QStringLiteral("/"), kLater),
         ".taobao.com\tTRUE\t/\tFALSE\t1900000000\t_tb_token_\tt0k"},
        {Cookie("lid", "u 1", QStringLiteral("login.taobao.com"), QStringLiteral("/member"), kLater,
                true, true),
         "#HttpOnly_login.taobao.com\tFALSE\t/member\tTRUE\t1900000000\tlid\tu 1"},
        {Cookie("empty", "", QStringLiteral(".1688.com"), QString(), 0, true),
         ".1688.com\tTRUE\t/\tTRUE\t0\tempty\t"},
        // Expired long ago, yet no cookie of the session.
        {Cookie("old", "x", QStringLiteral("a.com"), QStringLiteral("/"), -86400),
         "a.com\tFALSE\t/\tFALSE\t1\told\tx"},
        // What the file cannot hold.
        {Cookie("", "nameless", QStringLiteral("a.com"), QStringLiteral("/")), ""},
        {Cookie("sid", "v", QString(), QStringLiteral("/")), ""},
        {Cookie("sid", "v", QStringLiteral("."), QStringLiteral("/")), ""},
    };
    // The raw form of the cookie in the message tells which row failed.
    for (const Case& c : cases)
        EXPECT_EQ(NetscapeLineFromCookie(c.cookie), c.expected)
            << c.cookie.toRawForm().toStdString();
}

TEST(BrowserCookieFromLine, ReadsTheFieldsAndTheAddressTheCookieComesFrom)
{
    // The first four lines are those the writing test expects, read the other way. In the last two
    // the flag and the leading dot disagree, and the flag wins: TRUE adds the missing dot, FALSE
    // drops the domain and makes the cookie host-only.
    const struct Case
    {
        QByteArray line;
        QString domain; // empty: host-only
        // The scheme follows the secure flag and the host comes without its leading dot. The path
        // is "/" even where the cookie's own is "/member".
        QString origin;
        QString path;
        QByteArray name;
        QByteArray value;
        qint64 expiry; // 0: a cookie of the session
        bool bSecure;
        bool bHttpOnly;
    } cases[] = {
        {"127.0.0.1\tFALSE\t/\tFALSE\t0\tsid\tv1", QString(), QStringLiteral("http://127.0.0.1/"),
         QStringLiteral("/"), "sid", "v1", 0, false, false},
        {".taobao.com\tTRUE\t/\tFALSE\t1900000000\t_tb_token_\tt0k", QStringLiteral(".taobao.com"),
         QStringLiteral("http://taobao.com/"), QStringLiteral("/"), "_tb_token_", "t0k", kLater,
         false, false},
        {"#HttpOnly_login.taobao.com\tFALSE\t/member\tTRUE\t1900000000\tlid\tu 1", QString(),
         QStringLiteral("https://login.taobao.com/"), QStringLiteral("/member"), "lid", "u 1",
         kLater, true, true},
        {".1688.com\tTRUE\t/\tTRUE\t0\tempty\t", QStringLiteral(".1688.com"),
         QStringLiteral("https://1688.com/"), QStringLiteral("/"), "empty", "", 0, true, false},
        // The flag decides whether the subdomains get the cookie, as for libcurl.
        {"taobao.com\tTRUE\t/\tFALSE\t0\ta\t1", QStringLiteral(".taobao.com"),
         QStringLiteral("http://taobao.com/"), QStringLiteral("/"), "a", "1", 0, false, false},
        {".taobao.com\tFALSE\t/\tFALSE\t0\ta\t1", QString(), QStringLiteral("http://taobao.com/"),
         QStringLiteral("/"), "a", "1", 0, false, false},
    };
    for (const Case& c : cases)
    {
        const std::optional<ST_BROWSERCOOKIE> read = BrowserCookieFromLine(c.line);
        // Ends the test here when nothing was read, since the next line dereferences the optional.
        ASSERT_TRUE(read.has_value()) << c.line.toStdString();
        const QNetworkCookie& cookie = read->cookie;
        EXPECT_EQ(cookie.domain(), c.domain) << c.line.toStdString();
        EXPECT_EQ(read->origin.toString(), c.origin) << c.line.toStdString();
        EXPECT_EQ(cookie.path(), c.path) << c.line.toStdString();
        EXPECT_EQ(cookie.name(), c.name) << c.line.toStdString();
        EXPECT_EQ(cookie.value(), c.value) << c.line.toStdString();
        EXPECT_EQ(cookie.isSessionCookie(), c.expiry == 0) << c.line.toStdString();
        // A session cookie has no expiration date to compare.
        if (c.expiry != 0)
        {
            EXPECT_EQ(cookie.expirationDate().toSecsSinceEpoch(), c.expiry) << c.line.toStdString();
        }
        EXPECT_EQ(cookie.isSecure(), c.bSecure) << c.line.toStdString();
        EXPECT_EQ(cookie.isHttpOnly(), c.bHttpOnly) << c.line.toStdString();
    }
}

TEST(BrowserCookieFromLine, SkipsWhatIsNoCookie)
{
    // Besides the empty line and the plain comment, these are the prefix with nothing after it,
    // six fields, eight fields, an empty name and a domain of just a dot. An empty value is no
    // reason to skip a line, as the "empty" cookie above shows.
    for (const QByteArray& line : {
             QByteArray(""),
             QByteArray("# Netscape HTTP Cookie File"),
             QByteArray("#HttpOnly_"),
             QByteArray("a.com\tFALSE\t/\tFALSE\t0\tsid"),
             QByteArray("a.com\tFALSE\t/\tFALSE\t0\tsid\tv\textra"),
             QByteArray("a.com\tFALSE\t/\tFALSE\t0\t\tv"),
             QByteArray(".\tTRUE\t/\tFALSE\t0\tsid\tv"),
         })
        EXPECT_FALSE(BrowserCookieFromLine(line).has_value()) << line.toStdString();
}

// A cookie of the store goes into the browser and comes back, with the host
// the browser gives a host-only cookie, as the same line.
TEST(BrowserCookieFromLine, TheBrowsersCookieComesBackAsTheSameLine)
{
    // The lines cover host-only and domain cookies, each with and without the "#HttpOnly_" prefix;
    // the last has both the prefix and the leading dot.
    for (const QByteArray& line : {
             QByteArray("127.0.0.1\tFALSE\t/\tFALSE\t0\tsid\tv1"),
             QByteArray(".taobao.com\tTRUE\t/\tFALSE\t1900000000\t_tb_token_\tt0k"),
             QByteArray("#HttpOnly_login.taobao.com\tFALSE\t/member\tTRUE\t1900000000\tlid\tu 1"),
             QByteArray("#HttpOnly_.tmall.com\tTRUE\t/\tTRUE\t0\tcookie2\t1f0e"),
         })
    {
        const std::optional<ST_BROWSERCOOKIE> read = BrowserCookieFromLine(line);
        ASSERT_TRUE(read.has_value()) << line.toStdString();
        QNetworkCookie cookie = read->cookie;
        // A host-only cookie is read with an empty domain, for which NetscapeLineFromCookie gives
        // an empty line. The host of the origin has no leading dot, so the flag comes out as FALSE
        // again.
        if (cookie.domain().isEmpty())
            cookie.setDomain(read->origin.host());
        EXPECT_EQ(NetscapeLineFromCookie(cookie), line);
    }
}

} // namespace
