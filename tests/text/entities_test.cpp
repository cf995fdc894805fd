#include "text/entities.h"

#include <random>

#include <gtest/gtest.h>

#include "tests/text/literalreference.h"

namespace
{

TEST(DecodeEntities, DecodesSevenEntitiesInOrder)
{
    struct Case
    {
        const char16_t* text;
        const char16_t* expected;
    } cases[] = {
        {u"&quot;a&quot; &amp; b &lt;c&gt;", u"\"a\" & b <c>"},
        {u"&nbsp;&hellip;", u" \u2026"},
        {u"it&#39;s", u"it's"},
        // "&amp;" comes before "&lt;", so the escaped form ends as "<" ...
        {u"&amp;lt;", u"<"},
        // ... but "&quot;" comes first, so its escaped form stays an entity.
        {u"&amp;quot;", u"&quot;"},
        {u"&AMP; &Lt; &#40; &copy;", u"&AMP; &Lt; &#40; &copy;"},
        {u"&amp;amp;", u"&amp;"},
        {u"no entities", u"no entities"},
        {u"&", u"&"},
    };
    for (const Case& c : cases)
    {
        QString text = QString::fromUtf16(c.text);
        DecodeEntities(text);
        EXPECT_EQ(text, QString::fromUtf16(c.expected)) << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(DecodeEntities, AgreesWithTheLiteralStepsOnRandomText)
{
    std::mt19937 random(4711);
    const QString pieces[] = {QStringLiteral("&"),       QStringLiteral("amp;"),
                              QStringLiteral("lt;"),     QStringLiteral("quot;"),
                              QStringLiteral("gt;"),     QStringLiteral("nbsp;"),
                              QStringLiteral("hellip;"), QStringLiteral("#39;"),
                              QStringLiteral("x"),       QStringLiteral(";")};
    for (int round = 0; round < 20000; ++round)
    {
        QString text;
        const int count = static_cast<int>(random() % 12);
        for (int i = 0; i < count; ++i)
            text += pieces[random() % std::size(pieces)];
        QString decoded = text;
        DecodeEntities(decoded);
        ASSERT_EQ(decoded, DecodeEntitiesLiterally(text)) << text.toStdString();
    }
}

} // namespace
