// SPDX-License-Identifier: GPL-3.0-or-later

#include "net/bodytext.h"

#include <gtest/gtest.h>

#include "net/urlsource.h"
#include "tests/support/testserver.h"
#include "text/codepage.h"

namespace
{

// Checks how the raw bytes of an answer become text: inflating gzip, choosing a code page by
// header or options, ending at a NUL, cutting by markers and decoding entities. Answer() fills a
// CUrlSource by hand, so no request is made, and the test compares what GetBodyText returns with
// known text. Tables hold the cases that differ only in bytes and options, and a failing row
// prints its bytes in hex. LooksLikeUtf8 is tested on bare bytes, without a source.
const QString kGbkHeaders =
    QStringLiteral("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=GBK\r\n\r\n");
const QString kPlainHeaders = QStringLiteral("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n");

CUrlSource Answer(const QString& headers, const QByteArray& body, bool gzip = false)
{
    CUrlSource source;
    source.m_strRawHeaders = headers;
    source.m_body = body;
    source.m_bGzip = gzip;
    return source;
}

TEST(GetBodyText, HeaderCharsetGbkWinsOverTheOptions)
{
    const QByteArray gbk = WideToGbk(u"店铺&amp;宝贝");
    EXPECT_EQ(Answer(kGbkHeaders, gbk).GetBodyText(0x23), QStringLiteral("店铺&宝贝"));
    // A lower-case or other charset does not count: the options decide.
    const QByteArray utf8 = QStringLiteral("店铺").toUtf8();
    for (const QString& headers :
         {QStringLiteral("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=gbk\r\n"),
          QStringLiteral("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=GB2312\r\n")})
        EXPECT_EQ(Answer(headers, utf8).GetBodyText(0x23), QStringLiteral("店铺"));
}

TEST(GetBodyText, NulBytesEndTheTextUnlessKept)
{
    // The NUL is appended as a one-byte QByteArray because a string literal holding it would be
    // cut there when converted. With TEXT_KEEPNUL the text after the NUL survives, but neither the
    // NUL nor the 0x7F appears in the expected "前后!".
    const QByteArray page = WideToGbk(u"前") + QByteArray(1, '\0') + WideToGbk(u"后") + "\x7F!";
    EXPECT_EQ(Answer(kPlainHeaders, page).GetBodyText(TEXT_GUNZIP), QStringLiteral("前"));
    EXPECT_EQ(Answer(kGbkHeaders, page).GetBodyText(TEXT_GUNZIP | TEXT_KEEPNUL),
              QStringLiteral("前后!"));
    // Without the GBK header, keeping NULs has no effect.
    EXPECT_EQ(Answer(kPlainHeaders, page).GetBodyText(TEXT_GUNZIP | TEXT_KEEPNUL),
              QStringLiteral("前"));
}

TEST(GetBodyText, OptionsChooseTheCodePageInOrder)
{
    // Rows that set two options show which one wins: TEXT_UTF8 over TEXT_EUCKR, that over
    // TEXT_BIG5, and that over TEXT_AUTOUTF8. The bytes D6 D0 CE C4 fail the UTF-8 check, so they
    // read as 中文 with TEXT_AUTOUTF8 just as they do with no option at all.
    struct Case
    {
        QByteArray body;
        int options;
        QString expected;
    } cases[] = {
        {QStringLiteral("한글").toUtf8(), TEXT_UTF8 | TEXT_EUCKR, QStringLiteral("한글")},
        {QByteArray("\xC7\xD1\xB1\xDB"), TEXT_EUCKR | TEXT_BIG5, QStringLiteral("한글")},
        {QByteArray("\xA4\xA4\xA4\xE5"), TEXT_BIG5 | TEXT_AUTOUTF8, QStringLiteral("中文")},
        {QStringLiteral("中文").toUtf8(), TEXT_AUTOUTF8, QStringLiteral("中文")},
        {QByteArray("\xD6\xD0\xCE\xC4"), TEXT_AUTOUTF8, QStringLiteral("中文")},
        {QByteArray("plain ascii"), TEXT_AUTOUTF8, QStringLiteral("plain ascii")},
        // A cut last sequence is not UTF-8: the ANSI conversion reads it.
        {QByteArray("\xE4\xB8\xAD\xE6\x96"), TEXT_AUTOUTF8,
         BytesToWide("\xE4\xB8\xAD\xE6\x96", 5, CP_GBK)},
        {QByteArray("\xD6\xD0\xCE\xC4"), 0, QStringLiteral("中文")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Answer(kPlainHeaders, c.body).GetBodyText(c.options), c.expected)
            << c.body.toHex().toStdString();
}

TEST(GetBodyText, GzipBodyIsInflatedOnlyWhenAsked)
{
    const QByteArray page = WideToGbk(u"<title>店铺</title>");
    const QByteArray packed = GzipBytes(page);
    EXPECT_EQ(Answer(kGbkHeaders, packed, true).GetBodyText(TEXT_GUNZIP),
              QStringLiteral("<title>店铺</title>"));
    EXPECT_NE(Answer(kGbkHeaders, packed, true).GetBodyText(0),
              QStringLiteral("<title>店铺</title>"));
    // "gzip" in the header block over a plain body: inflation fails at once.
    EXPECT_EQ(Answer(kGbkHeaders, page, true).GetBodyText(TEXT_GUNZIP), QString());
    // A cut stream gives what inflated.
    const QByteArray longPage = WideToGbk(QStringLiteral("宝贝").repeated(5000));
    const QByteArray longPacked = GzipBytes(longPage);
    const QString partial =
        Answer(kGbkHeaders, longPacked.left(longPacked.size() / 2), true).GetBodyText(TEXT_GUNZIP);
    EXPECT_FALSE(partial.isEmpty());
    // The cut can fall inside a two-byte GBK character, so the last character of the partial text
    // is left out of the comparison.
    EXPECT_TRUE(QStringLiteral("宝贝").repeated(5000).startsWith(partial.left(partial.size() - 1)));
}

TEST(GetBodyText, EscapedEntityIsDecodedTwice)
{
    // The first pass turns "&amp;lt;" into "&lt;", the second turns that into "<".
    EXPECT_EQ(Answer(kPlainHeaders, "a &amp;lt; b").GetBodyText(0), QStringLiteral("a < b"));
}

TEST(GetBodyText, CutMarkersApplyToInflatedGzipBodies)
{
    CUrlSource source = Answer(kPlainHeaders, GzipBytes("head<b>kept</b>tail"), true);
    source.m_cutStart = "<b>";
    source.m_cutEnd = "</b>";
    EXPECT_EQ(source.GetBodyText(TEXT_GUNZIP), QStringLiteral("kept"));
}

TEST(LooksLikeUtf8, FollowsTheLooseRule)
{
    // At least one complete multi-byte sequence is needed, so empty and plain ASCII input give
    // false. The rule is loose because it takes the overlong C0 80 and the five- and six-byte
    // forms led by F8 and FC. D6 D0 fails since D0 is no continuation byte.
    struct Case
    {
        QByteArray bytes;
        bool expected;
    } cases[] = {
        {QByteArray(), false},
        {QByteArray("ascii only"), false},
        {QByteArray("\xE4\xB8\xAD"), true},
        {QByteArray("\xE4\xB8"), false},
        {QByteArray("\x80"), false},
        {QByteArray("\xC0\x80"), true},
        {QByteArray("\xFC\x80\x80\x80\x80\x80"), true},
        {QByteArray("\xF8\x80\x80\x80\x80"), true},
        {QByteArray("\xFF\x80\x80\x80"), false},
        {QByteArray("\xD6\xD0\xCE\xC4"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LooksLikeUtf8(c.bytes), c.expected) << c.bytes.toHex().toStdString();
}

} // namespace
