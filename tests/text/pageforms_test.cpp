// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/pageforms.h"

#include <gtest/gtest.h>

namespace
{

// Checks CPageForms in its two modes, chosen by the constructor's flag: false for the older page
// forms, true for today's. Both modes get the same kinds of input, namely addresses found on a
// page, names with character references and thumbnail addresses. The older mode hands addresses
// and names back untouched, while today's resolves and decodes them. Most address cases resolve
// against kPage, whose path and query must not show up in a result.
const QString kPage = QStringLiteral("https://shop7.taobao.com/search.htm?pageNo=2");

TEST(PageForms, TheOlderFormsReadHttpOnlyAndTakeAddressesAsFound)
{
    const CPageForms older(false);
    EXPECT_TRUE(older.IsReadable(u"x http://a.example/p.jpg"));
    EXPECT_FALSE(older.IsReadable(u"https://a.example/p.jpg"));
    // Today's rules would change each of these: a scheme-less address, a path from the root and a
    // name with blanks around it. The older mode must keep even the blanks.
    for (const QString& found : {QStringLiteral("//img.alicdn.com/p.jpg"),
                                 QStringLiteral("/item.htm?id=1"), QStringLiteral(" a.jpg ")})
        EXPECT_EQ(older.Absolute(found, kPage), found);
    EXPECT_EQ(older.NameText(QStringLiteral("&#86;B")), QStringLiteral("&#86;B"));
}

TEST(PageForms, TodayAddressesAreMadeAbsolute)
{
    const CPageForms today(true);
    EXPECT_TRUE(today.IsReadable(u"https://a.example/p.jpg"));
    EXPECT_TRUE(today.IsReadable(u"http://a.example/p.jpg"));
    // Even today a scheme-less address cannot be read as it stands. It has to pass through
    // Absolute first, which puts https in front.
    EXPECT_FALSE(today.IsReadable(u"//a.example/p.jpg"));
    // For "p_1.jpg" the last part of the page's path, "search.htm", is dropped together with
    // "?pageNo=2", so the name lands directly under the host.
    struct Case
    {
        QString found;
        QString page;
        QString expected;
    } cases[] = {
        {QStringLiteral("http://a.example/p.jpg"), kPage, QStringLiteral("http://a.example/p.jpg")},
        {QStringLiteral("//img.alicdn.com/p.jpg"), kPage,
         QStringLiteral("https://img.alicdn.com/p.jpg")},
        // A scheme-less address takes https even on a page read over http.
        {QStringLiteral("//item.taobao.com/item.htm?id=1"),
         QStringLiteral("http://shop7.taobao.com/"),
         QStringLiteral("https://item.taobao.com/item.htm?id=1")},
        {QStringLiteral("/item.htm?id=1"), kPage,
         QStringLiteral("https://shop7.taobao.com/item.htm?id=1")},
        {QStringLiteral("p_1.jpg"), kPage, QStringLiteral("https://shop7.taobao.com/p_1.jpg")},
        {QStringLiteral("  //a.example/x.jpg\n"), kPage, QStringLiteral("https://a.example/x.jpg")},
        // Nothing to resolve against, or nothing an address: left as found.
        {QStringLiteral("/item.htm"), QString(), QStringLiteral("/item.htm")},
        {QStringLiteral("javascript:void(0)"), kPage, QStringLiteral("javascript:void(0)")},
        {QString(), kPage, QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(today.Absolute(c.found, c.page), c.expected) << c.found.toStdString();
    // The result keeps one entry for each address passed in, in the same order. The one that
    // cannot be read becomes an empty string, so the third address is still third.
    EXPECT_EQ(today.Readable({QStringLiteral("//a.example/1.jpg"), QStringLiteral("data:x"),
                              QStringLiteral("http://a.example/3.jpg")},
                             kPage),
              (QStringList{QStringLiteral("https://a.example/1.jpg"), QString(),
                           QStringLiteral("http://a.example/3.jpg")}));
    // Decimal 86 is V, hexadecimal 42 is 66 and so B, and the last one is a named reference.
    EXPECT_EQ(today.NameText(QStringLiteral("&#86;&#x42;&yen;")), QStringLiteral("VB¥"));
}

TEST(PageForms, ThumbnailSuffixesGiveTheFullPicture)
{
    // The second thumbnail has two suffixes: the older rule cuts only "_.webp" and still leaves
    // the 50x50 picture, while today's goes back to the first ".jpg". A name without any "_" gives
    // an empty string under the older rule.
    struct Case
    {
        QString thumbnail;
        QString older; // before the last "_"
        QString today; // before the size suffix behind the picture's extension
    } cases[] = {
        {QStringLiteral("http://g.example/TB1_!!0-item_pic.jpg_60x60q90.jpg"),
         QStringLiteral("http://g.example/TB1_!!0-item_pic.jpg"),
         QStringLiteral("http://g.example/TB1_!!0-item_pic.jpg")},
        {QStringLiteral("//g.example/TB2_!!1.jpg_50x50.jpg_.webp"),
         QStringLiteral("//g.example/TB2_!!1.jpg_50x50.jpg"),
         QStringLiteral("//g.example/TB2_!!1.jpg")},
        {QStringLiteral("http://g.example/a.PNG_240x240.png"),
         QStringLiteral("http://g.example/a.PNG"), QStringLiteral("http://g.example/a.PNG")},
        // A full picture: the older rule cuts its name, today's keeps it.
        {QStringLiteral("https://g.example/O1CN01_!!22.jpg"),
         QStringLiteral("https://g.example/O1CN01"),
         QStringLiteral("https://g.example/O1CN01_!!22.jpg")},
        {QStringLiteral("http://g.example/plain.jpg"), QString(),
         QStringLiteral("http://g.example/plain.jpg")},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(CPageForms(false).FullPicture(c.thumbnail), c.older) << c.thumbnail.toStdString();
        EXPECT_EQ(CPageForms(true).FullPicture(c.thumbnail), c.today) << c.thumbnail.toStdString();
    }
}

} // namespace
