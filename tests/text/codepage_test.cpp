// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/codepage.h"
#include "text/percentdecode.h"

#include <gtest/gtest.h>

namespace
{

// Builds a byte array from numbers, so values above 0x7F need no cast in the tests and a zero byte
// does not end the data.
QByteArray Bytes(std::initializer_list<unsigned char> values)
{
    QByteArray bytes;
    for (unsigned char v : values)
        bytes.append(static_cast<char>(v));
    return bytes;
}

TEST(WideToGbk, ConvertsAndUsesTheDefaultCharacter)
{
    EXPECT_EQ(WideToGbk(u"abc"), QByteArray("abc"));
    // Two bytes for each character, the lead byte first: D6 D0 is the first one, CE C4 the second.
    EXPECT_EQ(WideToGbk(u"中文"), Bytes({0xD6, 0xD0, 0xCE, 0xC4}));
    // One byte, as in Windows code page 936.
    EXPECT_EQ(WideToGbk(u"€"), Bytes({0x80}));
    // A character outside GBK, as a surrogate pair, becomes one "?".
    EXPECT_EQ(WideToGbk(QString::fromUtf8("a\xF0\x9F\x98\x80"
                                          "b")),
              QByteArray("a?b"));
    const char16_t loneSurrogate[] = {u'x', 0xD800, u'y', 0};
    EXPECT_EQ(WideToGbk(loneSurrogate), QByteArray("x?y"));
    // A high surrogate as the last unit, where there is no second half left to look at.
    const char16_t lastSurrogate[] = {u'x', 0xDBFF, 0};
    EXPECT_EQ(WideToGbk(lastSurrogate), QByteArray("x?"));
    // A NUL ends the conversion, so the "b" behind it is lost.
    EXPECT_EQ(WideToGbk(QStringLiteral("中") + QChar(0) + QStringLiteral("b")),
              Bytes({0xD6, 0xD0}));
    EXPECT_EQ(WideToGbk(u""), QByteArray());
}

// The same four bytes are read as CP_GBK and as CP_ANSI and have to give the same text. A NUL ends
// the text, and an unknown code page such as 1234 gives an empty string, not an error. Null and
// empty strings compare equal here, so the test does not tell them apart.
TEST(BytesToWide, ConvertsEachCodePage)
{
    struct Case
    {
        QByteArray bytes;
        int codePage;
        QString expected;
    } cases[] = {
        {Bytes({0xD6, 0xD0, 0xCE, 0xC4}), CP_GBK, QStringLiteral("中文")},
        {Bytes({0xD6, 0xD0, 0xCE, 0xC4}), CP_ANSI, QStringLiteral("中文")},
        {Bytes({0xA4, 0xA4, 0xA4, 0xE5}), CP_BIG5, QStringLiteral("中文")},
        {Bytes({0xC7, 0xD1, 0xB1, 0xDB}), CP_EUCKR, QStringLiteral("한글")},
        {QByteArray("\xE4\xB8\xAD\xE6\x96\x87"), CP_UTF8, QStringLiteral("中文")},
        {QByteArray("ab\0cd", 5), CP_UTF8, QStringLiteral("ab")},
        {QByteArray("ab\0cd", 5), CP_GBK, QStringLiteral("ab")},
        {QByteArray("abc"), 1234, QString()},
        {QByteArray(), CP_GBK, QString()},
        // Invalid sequences become U+FFFD; a lead byte cut at the end too.
        {Bytes({'a', 0xFF, 'b'}), CP_UTF8, QStringLiteral("a\uFFFDb")},
        {Bytes({'a', 0xD6}), CP_GBK, QStringLiteral("a\uFFFD")},
    };
    // The bytes are shown in hex on failure, since many of them are not printable.
    for (const Case& c : cases)
        EXPECT_EQ(BytesToWide(c.bytes, c.codePage), c.expected) << c.bytes.toHex().toStdString();
}

TEST(BytesToWide, CountLimitsTheBytesRead)
{
    const QByteArray bytes = Bytes({0xD6, 0xD0, 0xCE, 0xC4});
    // The count is in bytes, not characters: 2 of the 4 bytes give one character.
    EXPECT_EQ(BytesToWide(bytes.constData(), 2, CP_GBK), QStringLiteral("中"));
    // A count of 0 reads nothing; it does not mean "up to the NUL".
    EXPECT_EQ(BytesToWide(bytes.constData(), 0, CP_GBK), QString());
}

TEST(IsWellFormedUtf8, AcceptsOnlyShortestForms)
{
    EXPECT_TRUE(IsWellFormedUtf8("plain ascii"));
    // A three-byte and a four-byte sequence side by side, so the check has to find where the first
    // one ends.
    EXPECT_TRUE(IsWellFormedUtf8("\xE4\xB8\xAD\xF0\x9F\x98\x80"));
    EXPECT_TRUE(IsWellFormedUtf8(""));
    EXPECT_FALSE(IsWellFormedUtf8("\xD6\xD0\xCE\xC4")); // GBK
    EXPECT_FALSE(IsWellFormedUtf8("\xE4\xB8"));         // cut
    EXPECT_FALSE(IsWellFormedUtf8("\xC0\xAF"));         // overlong
    EXPECT_FALSE(IsWellFormedUtf8("\xED\xA0\x80"));     // surrogate
    EXPECT_FALSE(IsWellFormedUtf8("\xF4\x90\x80\x80")); // beyond U+10FFFF
}

// The edges of each rule: the last code point before a gap passes, the first
// in it fails; noncharacters are well-formed.
TEST(IsWellFormedUtf8, EdgesOfTheRules)
{
    struct Case
    {
        // The numbers behind each list live as long as the cases array. A list copied out of it
        // would not keep them alive.
        std::initializer_list<unsigned char> bytes;
        bool expected;
    } cases[] = {
        {{0xC2, 0x80}, true},              // U+0080, the shortest two-byte form
        {{0xC1, 0xBF}, false},             // overlong U+007F
        {{0xE0, 0xA0, 0x80}, true},        // U+0800
        {{0xE0, 0x9F, 0xBF}, false},       // overlong U+07FF
        {{0xED, 0x9F, 0xBF}, true},        // U+D7FF
        {{0xED, 0xBF, 0xBF}, false},       // U+DFFF, a surrogate
        {{0xEE, 0x80, 0x80}, true},        // U+E000
        {{0xEF, 0xBF, 0xBF}, true},        // U+FFFF, a noncharacter
        {{0xF0, 0x8F, 0xBF, 0xBF}, false}, // overlong U+FFFF
        {{0xF4, 0x8F, 0xBF, 0xBF}, true},  // U+10FFFF
        {{0xF8, 0x88, 0x80, 0x80, 0x80}, false},
        {{0x61, 0xE4, 0xB8, 0xAD, 0x80}, false}, // a stray continuation byte
        {{0x61, 0xC2}, false},                   // cut after a complete character
        {{0xEF, 0xBB, 0xBF, 0x61}, true},        // byte-order mark
    };
    for (const Case& c : cases)
    {
        const QByteArray bytes = Bytes(c.bytes);
        EXPECT_EQ(IsWellFormedUtf8(bytes), c.expected) << bytes.toHex().toStdString();
    }
}

// Little-endian on every machine; the byte-order mark only when asked for.
TEST(Utf16LeBytes, LittleEndianWithTheMarkOnRequest)
{
    // The fifth case is U+1F600, stored as the units D83D DE00 and so as 3D D8 00 DE. A U+FEFF
    // within the text is written like any character, even when no mark is asked for. Lone
    // surrogates pass unchanged, where WideToGbk puts a "?".
    struct Case
    {
        QString text;
        bool bWithByteOrderMark;
        std::initializer_list<unsigned char> expected;
    } cases[] = {
        {QStringLiteral("a中"), false, {0x61, 0x00, 0x2D, 0x4E}},
        {QStringLiteral("a中"), true, {0xFF, 0xFE, 0x61, 0x00, 0x2D, 0x4E}},
        {QString(), false, {}},
        {QString(), true, {0xFF, 0xFE}},
        {QString::fromUtf8("\xF0\x9F\x98\x80"), false, {0x3D, 0xD8, 0x00, 0xDE}},
        {QString(1, QChar(0xFEFF)), false, {0xFF, 0xFE}},
        {QStringLiteral("a") + QChar(0xD800), false, {0x61, 0x00, 0x00, 0xD8}},
        {QChar(0xDC00) + QStringLiteral("b"), false, {0x00, 0xDC, 0x62, 0x00}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf16LeBytes(c.text, c.bWithByteOrderMark), Bytes(c.expected))
            << c.text.toStdString() << ' ' << c.bWithByteOrderMark;
}

TEST(PercentDecodeUtf8, DecodesEscapedUtf8)
{
    // Hex digits may be in either case, and "+" stays a plus sign. A malformed escape ends the
    // text: "ab%4g%41" gives "ab", and the valid "%41" behind it is not reached. An escaped NUL
    // ends it too.
    struct Case
    {
        QString text;
        QString expected;
    } cases[] = {
        {QStringLiteral("%E5%BA%97%E9%93%BA"), QStringLiteral("店铺")},
        {QStringLiteral("%e5%ba%97ab"), QStringLiteral("店ab")},
        {QStringLiteral("a+b c"), QStringLiteral("a+b c")},
        {QStringLiteral("%zz"), QString()},
        {QStringLiteral("%4"), QString()},
        {QStringLiteral("ab%4g%41"), QStringLiteral("ab")},
        {QStringLiteral("ab%00cd"), QStringLiteral("ab")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PercentDecodeUtf8(c.text), c.expected) << c.text.toStdString();
}

TEST(PercentDecodeUtf8, CutsAfter1024Bytes)
{
    // 400 characters of three bytes make 1200 decoded bytes, which is over the limit.
    const QString escaped = QStringLiteral("%E5%BA%97").repeated(400);
    const QString decoded = PercentDecodeUtf8(escaped);
    // 1024 bytes hold 341 whole characters and one cut sequence.
    EXPECT_EQ(decoded.left(341), QStringLiteral("店").repeated(341));
    // 341 characters take 1023 bytes. The one byte left is the start of the next character and
    // becomes a single U+FFFD, the 342nd.
    EXPECT_EQ(decoded.size(), 342);
    EXPECT_EQ(decoded.back(), QChar(QChar::ReplacementCharacter));
    // With one byte for each character the limit shows directly: 1024 of 2000 remain.
    EXPECT_EQ(PercentDecodeUtf8(QStringLiteral("a").repeated(2000)).size(), 1024);
}

TEST(PercentDecodeUtf8, PlainChineseDoesNotSurviveTheGbkDetour)
{
    // Only the difference is checked, not what the text turns into. Chinese text has to be
    // percent-escaped as UTF-8 to come through whole, as in the cases above.
    EXPECT_NE(PercentDecodeUtf8(u"店铺"), QStringLiteral("店铺"));
}

} // namespace
