// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/markertext.h"

#include <gtest/gtest.h>

namespace
{

struct BetweenCase
{
    const char16_t* start;
    const char16_t* end;
    int options;
    const char16_t* text;
    const char16_t* piece;
    const char16_t* textAfter;
};

const BetweenCase kBetweenCases[] = {
    {u"<title>", u"</title>", 0, u"<p>x</p>", u"", u"<p>x</p>"},
    {u"<title>", u"</title>", BETWEEN_CONSUME, u"<p>x</p>", u"", u"<p>x</p>"},
    {u"<b>", u"</b>", 0, u"a<b>bold</b>c", u"bold", u"a<b>bold</b>c"},
    // Consuming keeps the text after the start marker, not after the end marker.
    {u"<b>", u"</b>", BETWEEN_CONSUME, u"a<b>bold</b>c", u"bold", u"bold</b>c"},
    {u"<b>", u"</b>", BETWEEN_CONSUME, u"a<b>bold", u"", u"bold"},
    {u"<b>", u"</b>", BETWEEN_REST, u"a<b>bold", u"bold", u"a<b>bold"},
    {u"<b>", u"</b>", BETWEEN_REST | BETWEEN_CONSUME, u"a<b>bold", u"bold", u"bold"},
    {u"<b>", u"</b>", 0, u"<b></b>", u"", u"<b></b>"},
    // The end marker is looked for after the start marker only.
    {u"id=", u",", 0, u"a,id=7,b", u"7", u"a,id=7,b"},
    {u"", u";", BETWEEN_CONSUME, u"ab;c", u"ab", u"ab;c"},
    {u"a", u"", BETWEEN_CONSUME, u"xab", u"", u"b"},
};

TEST(TextBetween, CutsThePieceAndConsumesByOption)
{
    for (const BetweenCase& c : kBetweenCases)
    {
        QString text = QString::fromUtf16(c.text);
        const QString piece =
            TextBetween(QStringView(c.start), QStringView(c.end), c.options, text);
        EXPECT_EQ(piece, QString::fromUtf16(c.piece)) << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(text, QString::fromUtf16(c.textAfter))
            << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(TextBetween, ConsumingTwiceReturnsSuccessiveParts)
{
    QString text = QStringLiteral("x<em>first</em>y<em>second</em>z");
    EXPECT_EQ(TextBetween(u"<em>", u"</em>", BETWEEN_CONSUME, text), QStringLiteral("first"));
    EXPECT_EQ(TextBetween(u"<em>", u"</em>", BETWEEN_CONSUME, text), QStringLiteral("second"));
    EXPECT_EQ(TextBetween(u"<em>", u"</em>", BETWEEN_CONSUME, text), QString());
    EXPECT_EQ(text, QStringLiteral("second</em>z"));
}

TEST(SkipPastAndCutAt, MoveTheTextAtTheMarker)
{
    QString text = QStringLiteral("abc|def|ghi");
    EXPECT_EQ(SkipPast(text, u"|", true), 3);
    EXPECT_EQ(text, QStringLiteral("def|ghi"));
    EXPECT_EQ(SkipPast(text, u"|", false), 3);
    EXPECT_EQ(text, QStringLiteral("|ghi"));
    EXPECT_EQ(SkipPast(text, u"|", true), 0);
    EXPECT_EQ(text, QStringLiteral("ghi"));
    EXPECT_EQ(SkipPast(text, u"|", true), -1);
    EXPECT_EQ(text, QStringLiteral("ghi"));

    QString cut = QStringLiteral("title_60x60.jpg");
    EXPECT_EQ(CutAt(cut, u"_"), 5);
    EXPECT_EQ(cut, QStringLiteral("title"));
    EXPECT_EQ(CutAt(cut, u"_"), -1);
    EXPECT_EQ(cut, QStringLiteral("title"));
}

TEST(CountMarker, CountsWithoutOverlap)
{
    EXPECT_EQ(CountMarker(u"aaa", u"aa"), 1);
    EXPECT_EQ(CountMarker(u"aaaa", u"aa"), 2);
    EXPECT_EQ(CountMarker(u"a|b||c|", u"|"), 4);
    EXPECT_EQ(CountMarker(u"abc", u"x"), 0);
    EXPECT_EQ(CountMarker(u"", u"x"), 0);
    EXPECT_EQ(CountMarker(u"abc", u""), 0);
}

TEST(SplitText, GivesOneMoreElementThanSeparators)
{
    struct Case
    {
        const char16_t* text;
        qsizetype count;
        QStringList elements;
    } cases[] = {
        {u"a|b|c", 2, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
        {u"a|b|", 2, {QStringLiteral("a"), QStringLiteral("b"), QString()}},
        {u"|a||b", 3, {QString(), QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {u"|", 1, {QString(), QString()}},
        {u"abc", 0, {}},
        {u"", 0, {}},
    };
    for (const Case& c : cases)
    {
        QStringList list{QStringLiteral("stale")};
        EXPECT_EQ(SplitText(c.text, u"|", list), c.count);
        EXPECT_EQ(list, c.elements);
    }
    QStringList list;
    EXPECT_EQ(SplitText(u"x<dl class=\"item\">1<dl class=\"item\">2", u"<dl class=\"item\">", list),
              2);
    EXPECT_EQ(list, (QStringList{QStringLiteral("x"), QStringLiteral("1"), QStringLiteral("2")}));
}

TEST(ReplaceList, ReplacesItemByItemOrWholeText)
{
    struct Case
    {
        const char16_t* text;
        const char16_t* from;
        const char16_t* to;
        const char16_t* expected;
    } cases[] = {
        {u"red and blue", u"red|blue", u"R|B", u"R and B"},
        // Text produced by item 0 is replaced again by item 1.
        {u"ab", u"a|b", u"b|c", u"cc"},
        // Different counts of "|": only the whole old text is replaced.
        {u"a|b a b", u"a|b", u"x", u"x a b"},
        {u"abc", u"|b", u"X|Y", u"aYc"},
        {u"abc", u"", u"x", u"abc"},
        {u"abc", u"b", u"", u"ac"},
        {u"a.b.c", u".", u"_", u"a_b_c"},
    };
    for (const Case& c : cases)
    {
        QString text = QString::fromUtf16(c.text);
        ReplaceList(text, c.from, c.to);
        EXPECT_EQ(text, QString::fromUtf16(c.expected)) << QString::fromUtf16(c.text).toStdString();
    }
}

} // namespace
