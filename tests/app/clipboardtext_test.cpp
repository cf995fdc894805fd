// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/clipboardtext.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

// Puts each text on the clipboard and compares what GetClipboardText returns. Text that GBK holds,
// the euro sign included, comes back unchanged; the emoji becomes a single "?" although it takes
// two UTF-16 units. The text ends at the first null character, and empty stays empty.
TEST(GetClipboardText, ReadsTextAsTheAnsiCodePageHoldsIt)
{
    struct Case
    {
        QString clipboard;
        QString expected;
    } cases[] = {
        {QStringLiteral("https://shop.taobao.com/"), QStringLiteral("https://shop.taobao.com/")},
        {QStringLiteral("中文€"), QStringLiteral("中文€")},
        // Characters that GBK cannot hold come back as the default character.
        {QString::fromUtf8("店\xF0\x9F\x98\x80铺"), QStringLiteral("店?铺")},
        {QStringLiteral("ab") + QChar(0) + QStringLiteral("cd"), QStringLiteral("ab")},
        {QString(), QString()},
    };
    for (const Case& c : cases)
    {
        QGuiApplication::clipboard()->setText(c.clipboard);
        EXPECT_EQ(GetClipboardText(), c.expected) << c.clipboard.toStdString();
    }
}
