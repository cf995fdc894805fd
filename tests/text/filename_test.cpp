// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/filename.h"

#include <algorithm>

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace
{

TEST(CleanFileName, MakesValidNames)
{
    struct Case
    {
        QString text;
        QString expected;
    } cases[] = {
        {QStringLiteral("a/b:c*d?e"), QStringLiteral("abcde")},
        {QStringLiteral("\\x\"y<z>|w"), QStringLiteral("xyzw")},
        {QStringLiteral("line\r\nbreak\a"), QStringLiteral("linebreak")},
        {QStringLiteral("a\tb"), QStringLiteral("a_b")},
        // Every other control character goes, DEL too.
        {QString::fromUtf16(u"bell\u0001\u0008\u000B\u001B[0m\u001Fend\u007F"),
         QStringLiteral("bell[0mend")},
        {QString::fromUtf16(u"\u0001.\u0002..\u007F"), QStringLiteral("")},
        {QStringLiteral("..."), QStringLiteral("。。。")},
        {QStringLiteral(" . "), QStringLiteral("。")},
        {QStringLiteral("..name.."), QStringLiteral("name")},
        {QStringLiteral("  many    blanks  "), QStringLiteral("many blanks")},
        // Blanks are folded before the forbidden characters go, not after.
        {QStringLiteral("a / b"), QStringLiteral("a  b")},
        {QStringLiteral("&lt;Tom&amp;Jerry&gt;&nbsp;&hellip;"), QStringLiteral("Tom&Jerry \u2026")},
        {QStringLiteral("&quot;quoted&quot;"), QStringLiteral("quoted")},
        {QStringLiteral("./."), QStringLiteral("")},
        // Dots and blanks at the ends go together, so no name steps out of
        // its folder or hides itself.
        {QStringLiteral(". .. ."), QStringLiteral("")},
        {QStringLiteral(". . .. . ."), QStringLiteral("")},
        {QStringLiteral(" . .name. . "), QStringLiteral("name")},
        {QStringLiteral(". a . b ."), QStringLiteral("a . b")},
        {QStringLiteral("女装 2024新款"), QStringLiteral("女装 2024新款")},
    };
    for (const Case& c : cases)
    {
        QString text = c.text;
        CleanFileName(text, false);
        EXPECT_EQ(text, c.expected) << c.text.toStdString();
    }
}

TEST(CleanFileName, ACleanedNameIsOneLevelAndStaysSoWhenCleanedAgain)
{
    for (const QString& input :
         {QStringLiteral(". . .. . ."), QStringLiteral(" .. "), QStringLiteral("../.."),
          QStringLiteral(". /. "), QStringLiteral("&nbsp;.&nbsp;..&nbsp;"),
          QStringLiteral(". ... .")})
    {
        QString once = input;
        CleanFileName(once, false);
        QString twice = once;
        CleanFileName(twice, false);
        for (const QString& cleaned : {once, twice})
        {
            EXPECT_NE(cleaned, QStringLiteral(".")) << input.toStdString();
            EXPECT_NE(cleaned, QStringLiteral("..")) << input.toStdString();
            EXPECT_FALSE(cleaned.startsWith(u'.')) << input.toStdString();
        }
        EXPECT_EQ(twice, once) << input.toStdString();
    }
}

TEST(CleanFileName, GeneratesATimeStampForEmptyOrHugeNames)
{
    const QRegularExpression stamp(QStringLiteral("^\\d{14}$"));
    for (const QString& input :
         {QString(), QStringLiteral(" /?: "), QStringLiteral("x").repeated(1000)})
    {
        QString generated = input;
        CleanFileName(generated, true);
        EXPECT_TRUE(stamp.match(generated).hasMatch()) << generated.toStdString();
    }
    QString empty;
    CleanFileName(empty, false);
    EXPECT_EQ(empty, QString());
    QString long999 = QStringLiteral("x").repeated(999);
    CleanFileName(long999, true);
    EXPECT_EQ(long999.size(), 999);
}

TEST(FitNameBytes, CutsWholeCharactersToFitTheFileSystem)
{
    const QString emoji = QStringLiteral("\U0001F600"); // one surrogate pair, 4 UTF-8 bytes
    struct Case
    {
        QString name;
        int reservedBytes;
        qsizetype expectedLength; // in UTF-16 units
    } cases[] = {
        {QStringLiteral("abc"), 12, 3},
        {QStringLiteral("a").repeated(255), 0, 255},
        {QStringLiteral("a").repeated(300), 0, 255},
        {QStringLiteral("a").repeated(300), 4, 251},
        {QStringLiteral("女").repeated(100), 0, 85}, // 255 bytes
        {QStringLiteral("女").repeated(100), 4, 83}, // 249 bytes, a 84th would make 252 + 4
        {QStringLiteral("é").repeated(200), 0, 127},
        // 1 + 63 pairs make 253 bytes; the 64th pair would not fit whole.
        {QStringLiteral("a") + emoji.repeated(70), 0, 127},
        {QStringLiteral("ab") + emoji.repeated(70), 0, 128},
        {QStringLiteral("abc"), 255, 0},
        {QStringLiteral("abc"), 300, 0},
    };
    for (const Case& c : cases)
    {
        QString name = c.name;
        FitNameBytes(name, c.reservedBytes);
        EXPECT_EQ(name.size(), c.expectedLength)
            << c.name.left(8).toStdString() << " reserved " << c.reservedBytes;
        EXPECT_TRUE(c.name.startsWith(name));
        EXPECT_LE(name.toUtf8().size() + c.reservedBytes, std::max(kMaxNameBytes, c.reservedBytes));
        EXPECT_FALSE(!name.isEmpty() && name.back().isHighSurrogate());
    }
}

TEST(CutWholeChars, NeverLeavesHalfAPair)
{
    const QString emoji = QStringLiteral("\U0001F600"); // one surrogate pair
    struct Case
    {
        QString name;
        qsizetype limit;
        QString expected;
    } cases[] = {
        {QStringLiteral("abcdef"), 4, QStringLiteral("abcd")},
        {QStringLiteral("abcd"), 4, QStringLiteral("abcd")},
        {QStringLiteral("ab"), 4, QStringLiteral("ab")},
        // The limit falls between the two halves: the pair goes whole.
        {QStringLiteral("abc") + emoji + QStringLiteral("d"), 4, QStringLiteral("abc")},
        // The limit falls after the pair: it stays whole.
        {QStringLiteral("ab") + emoji + QStringLiteral("d"), 4, QStringLiteral("ab") + emoji},
        {emoji, 1, QString()},
        {emoji.repeated(3), 5, emoji.repeated(2)},
        {QStringLiteral("abc"), 0, QString()},
        {QStringLiteral("abc"), -2, QString()},
    };
    for (const Case& c : cases)
    {
        QString name = c.name;
        CutWholeChars(name, c.limit);
        EXPECT_EQ(name, c.expected) << c.name.toStdString() << " limit " << c.limit;
    }
}

} // namespace
