// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/scriptdata.h"

#include <gtest/gtest.h>

namespace
{

// Checks the functions that read one value out of script text by its key, where the text as a
// whole need not be valid JSON. ScriptStringArray gives the strings of the array behind the key,
// and ScriptString gives a single string. Both accept bare and quoted keys and either kind of
// quote, undo escapes, and give an empty result when the value is of another kind or never ends.
TEST(ScriptStringArray, ReadsTheArrayBehindAKeyInEachForm)
{
    // Only strings standing directly in the array are taken: the 7, the inner array and the object
    // are passed over. A first "images" that is null does not end the search, and the later one is
    // read.
    struct Case
    {
        const char* label;
        QStringView key;
        QString text;
        // An empty list stands for a missing key as well as a broken array; strings read before an
        // array breaks off are not returned.
        QStringList expected;
    } cases[] = {
        {"a bare key in a script object",
         u"auctionImages",
         QStringLiteral("g_config = { auctionImages    : [\"//a/1.jpg\",\"//a/2.jpg\"] };"),
         {QStringLiteral("//a/1.jpg"), QStringLiteral("//a/2.jpg")}},
        {"a quoted key in JSON, escapes undone",
         u"offerImgList",
         QStringLiteral("{\"offerImgList\":[\"https:\\/\\/a\\/1.jpg\",\"\\u4e2d\"]}"),
         {QStringLiteral("https://a/1.jpg"), QStringLiteral("中")}},
        {"apostrophes and a nested array beside the strings",
         u"images",
         QStringLiteral("x = {'images': ['a.jpg', 7, ['inner.jpg'], {k: 'v'}, 'b\\'s.jpg']}"),
         {QStringLiteral("a.jpg"), QStringLiteral("b's.jpg")}},
        {"brackets inside strings do not end the array",
         u"images",
         QStringLiteral("images:[\"a]b\", \"c[d\"]"),
         {QStringLiteral("a]b"), QStringLiteral("c[d")}},
        {"a longer key holding the name is not the key",
         u"images",
         QStringLiteral("{\"skuImages\":[\"no\"],\"images\":[\"yes\"]}"),
         {QStringLiteral("yes")}},
        {"a key in a string value is not followed by a colon",
         u"images",
         QStringLiteral("{\"name\":\"images\",\"images\":[\"yes\"]}"),
         {QStringLiteral("yes")}},
        {"the value is not an array", u"images", QStringLiteral("{\"images\":\"a.jpg\"}"), {}},
        {"a later key with an array",
         u"images",
         QStringLiteral("{images:null, item:{images:['a.jpg', 'b.jpg']}}"),
         {QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}},
        {"the array never ends",
         u"images",
         QStringLiteral("{\"images\":[\"a.jpg\", \"b.jpg\""),
         {}},
        {"a string never ends", u"images", QStringLiteral("{\"images\":[\"a.jpg]}"), {}},
        {"no such key", u"images", QStringLiteral("{\"pictures\":[\"a.jpg\"]}"), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScriptStringArray(c.text, c.key), c.expected) << c.label;
}

TEST(ScriptStringArray, StartsLookingWhereItIsTold)
{
    const QString text =
        QStringLiteral("{\"images\":[\"early\"]} window.__CONTEXT__={\"images\":[\"late\"]}");
    // The third argument is a position in the text. It lies behind the first "images", so "early"
    // is never reached.
    EXPECT_EQ(ScriptStringArray(text, u"images", text.indexOf(u"__CONTEXT__")),
              QStringList{QStringLiteral("late")});
}

TEST(ScriptString, ReadsAStringValue)
{
    const QString text = QStringLiteral(
        "{\"count\":3,\"subject\":\"专业\\\"瑜伽\\\"袜\",detailUrl: 'https://a/d' ,\"none\":null}");
    EXPECT_EQ(ScriptString(text, u"subject"), QStringLiteral("专业\"瑜伽\"袜"));
    EXPECT_EQ(ScriptString(text, u"detailUrl"), QStringLiteral("https://a/d"));
    // A number or null gives an empty string, and the search must not run on to the next string in
    // the text, which here would be "subject".
    EXPECT_EQ(ScriptString(text, u"count"), QString());
    EXPECT_EQ(ScriptString(text, u"none"), QString());
    EXPECT_EQ(ScriptString(QStringLiteral("{\"subject\":\"never ends"), u"subject"), QString());
}

} // namespace
