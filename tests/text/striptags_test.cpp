// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/striptags.h"

#include <random>

#include <gtest/gtest.h>

#include "tests/text/literalreference.h"

namespace
{

// Checks StripTags, first on fixed texts and then against StripTagsLiterally on random ones. A tag
// runs from a "<" to the next ">", whatever lies between, and an unclosed "<" stays.
TEST(StripTags, RemovesTagsUpToTheFirstEmptyPair)
{
    // In "<i>x</i><>y<i>z</i>" the tags behind the "<>" go too, because their texts were already
    // met before it and are removed wherever they occur.
    struct Case
    {
        const char16_t* text;
        const char16_t* expected;
    } cases[] = {
        {u"<b>word</b>", u"word"},
        {u"<li><a href=\"/x\">Shoes</a></li><li>Boots</li>", u"ShoesBoots"},
        // "<>" before the tags ends the search: every tag stays.
        {u"<>x<b>y</b>", u"<>x<b>y</b>"},
        {u"<i>x</i><>y<i>z</i>", u"x<>yz"},
        // A lone "<" followed later by ">" makes one tag of what lies between.
        {u"a<b<c>d", u"ad"},
        {u"1 < 2 and 3 > 2", u"1  2"},
        {u"a<b", u"a<b"},
        {u"plain", u"plain"},
        {u"", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StripTags(QString::fromUtf16(c.text)), QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.text).toStdString();
}

TEST(StripTags, AgreesWithTheLiteralRemovalOnRandomMarkup)
{
    // The fixed seed makes each run try the same texts, so a failure can be repeated.
    std::mt19937 random(20261215);
    const char16_t alphabet[] = {u'<', u'>', u'a', u'b', u'/', u' '};
    for (int round = 0; round < 30000; ++round)
    {
        QString text;
        // The first 20000 rounds use 0 to 23 characters, the others up to 79.
        const int length = static_cast<int>(random() % (round < 20000 ? 24 : 80));
        for (int i = 0; i < length; ++i)
            text.append(QChar(alphabet[random() % std::size(alphabet)]));
        ASSERT_EQ(StripTags(text), StripTagsLiterally(text)) << text.toStdString();
    }
}

} // namespace
