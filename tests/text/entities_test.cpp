// SPDX-License-Identifier: GPL-3.0-or-later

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

TEST(DecodeCharacterReferences, DecodesNumbersAndCommonNamesOnce)
{
    struct Case
    {
        const char16_t* text;
        const char16_t* expected;
    } cases[] = {
        // A company name of a real offer page.
        {u"&#86;&#66;&#78;&#77;&#21697;&#29260;&#19987;&#33829;&#24215;", u"VBNM品牌专营店"},
        {u"&#x597D;&#X597d;", u"好好"},
        {u"&#128512; &#x1F600;", u"\U0001F600 \U0001F600"},
        {u"&yen;46.99 &ldquo;新款&rdquo; A&amp;B", u"¥46.99 “新款” A&B"},
        // The decoded text is not decoded again.
        {u"&amp;#65;", u"&#65;"},
        // No character: NUL, surrogates, beyond Unicode, overflowing digits.
        {u"&#0;&#xD800;&#x110000;&#99999999999;", u"&#0;&#xD800;&#x110000;&#99999999999;"},
        // No reference: no ";", no digits, bad digits, unknown or wrongly cased names.
        {u"&#65 &#; &#x; &#6a; &#xg; &foo; &AMP;", u"&#65 &#; &#x; &#6a; &#xg; &foo; &AMP;"},
        {u"a & b && &", u"a & b && &"},
        {u"&#65;&#66;", u"AB"},
    };
    for (const Case& c : cases)
    {
        QString text = QString::fromUtf16(c.text);
        DecodeCharacterReferences(text);
        EXPECT_EQ(text, QString::fromUtf16(c.expected)) << QString::fromUtf16(c.text).toStdString();
    }
}

} // namespace
