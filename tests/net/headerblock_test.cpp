// SPDX-License-Identifier: GPL-3.0-or-later

#include "net/headerblock.h"

#include <gtest/gtest.h>

namespace
{

const QString kBlock = QStringLiteral("HTTP/1.1 404 Not Found\r\n"
                                      "content-type: text/html\r\n"
                                      "Cache-Control:  max-age=60 \r\n"
                                      "Set-Cookie: a=1\r\n"
                                      "Set-Cookie: b=2\r\n\r\n");

TEST(HeaderBlock, FindsValuesIgnoringTheNamesCase)
{
    EXPECT_EQ(HeaderValue(kBlock, u"Content-Type"), QStringLiteral("text/html"));
    EXPECT_EQ(HeaderValue(kBlock, u"cache-control"), QStringLiteral("max-age=60"));
    EXPECT_EQ(HeaderValue(kBlock, u"Set-Cookie"), QStringLiteral("a=1"));
    EXPECT_EQ(HeaderValue(kBlock, u"ETag"), QString());
    EXPECT_EQ(StatusCode(kBlock), 404);
    EXPECT_EQ(StatusCode(u"garbage"), 0);
}

TEST(HeaderBlock, ParsesTheThreeDateForms)
{
    const std::int64_t expected = 784111777000; // 1994-11-06 08:49:37 UTC
    EXPECT_EQ(ParseHttpDate(u"Sun, 06 Nov 1994 08:49:37 GMT"), expected);
    EXPECT_EQ(ParseHttpDate(u"Sunday, 06-Nov-94 08:49:37 GMT"), expected);
    EXPECT_EQ(ParseHttpDate(u"Sun Nov  6 08:49:37 1994"), expected);
    EXPECT_EQ(ParseHttpDate(u"Wednesday, 01-Jan-25 00:00:00 GMT"), 1735689600000);
    for (QStringView bad : {u"yesterday", u"Sun, 32 Nov 1994 08:49:37 GMT",
                            u"Sun, 06 Nov 1994 24:00:00 GMT", u"Sun, 06 Foo 1994 08:49:37 GMT",
                            u"Sun, 06 Nov 1994 08:49 GMT", u"Sun, 06 Nov -5 08:49:37 GMT", u""})
        EXPECT_FALSE(ParseHttpDate(bad).has_value()) << bad.toString().toStdString();
}

// The wait a Retry-After asks for, in seconds or until a date; none where it
// is missing, unreadable or passed.
TEST(HeaderBlock, ReadsTheWaitOfARetryAfter)
{
    const std::int64_t now = 784111777000; // 1994-11-06 08:49:37 UTC
    const struct
    {
        const char16_t* line;
        long long seconds;
    } cases[] = {
        {u"Retry-After: 120", 120},
        {u"retry-after:  5 ", 5},
        {u"Retry-After: Sun, 06 Nov 1994 08:50:07 GMT", 30},
        {u"Retry-After: Sun, 06 Nov 1994 08:40:00 GMT", 0},
        {u"Retry-After: -3", 0},
        {u"Retry-After: soon", 0},
        {u"Content-Type: text/html", 0},
    };
    for (const auto& c : cases)
    {
        const QString block = QStringLiteral("HTTP/1.1 429 Too Many Requests\r\n") +
                              QString::fromUtf16(c.line) + QStringLiteral("\r\n\r\n");
        EXPECT_EQ(RetryAfter(block, now).count(), c.seconds) << block.toStdString();
    }
}

} // namespace
