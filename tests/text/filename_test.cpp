#include "text/filename.h"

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
        {QStringLiteral("..."), QStringLiteral("。。。")},
        {QStringLiteral(" . "), QStringLiteral("。")},
        {QStringLiteral("..name.."), QStringLiteral("name")},
        {QStringLiteral("  many    blanks  "), QStringLiteral("many blanks")},
        // Blanks are folded before the forbidden characters go, not after.
        {QStringLiteral("a / b"), QStringLiteral("a  b")},
        {QStringLiteral("&lt;Tom&amp;Jerry&gt;&nbsp;&hellip;"), QStringLiteral("Tom&Jerry \u2026")},
        {QStringLiteral("&quot;quoted&quot;"), QStringLiteral("quoted")},
        {QStringLiteral("./."), QStringLiteral("")},
        {QStringLiteral("女装 2024新款"), QStringLiteral("女装 2024新款")},
    };
    for (const Case& c : cases)
    {
        QString text = c.text;
        CleanFileName(text, false);
        EXPECT_EQ(text, c.expected) << c.text.toStdString();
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

} // namespace
