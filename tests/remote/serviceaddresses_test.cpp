// SPDX-License-Identifier: GPL-3.0-or-later

#include "remote/serviceaddresses.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "settings/extsettings.h"

namespace
{

// Checks which service addresses are read from the settings file of an application folder, and in
// what order. Each case writes its bytes to the path that ExtSettingsPath gives and compares the
// whole list.
TEST(ServiceAddresses, ReadInKeyOrderWithEmptyOnesSkipped)
{
    struct Case
    {
        const char* name;
        const char* file; // UTF-8 content; nullptr: no file
        QStringList addresses;
    };
    // The order comes from the number in the key: with 地址3 written first and 地址2 empty, the result
    // is address 1, then 3, without a gap.
    const Case cases[] = {
        {"no file", nullptr, {}},
        {"no section", "[网址]\r\n主页=http://pages.example/\r\n", {}},
        {"three in order",
         "[信息服务]\r\n地址1=http://a.example/s\r\n地址2=http://b.example/s\r\n"
         "地址3=http://c.example/s\r\n",
         {QStringLiteral("http://a.example/s"), QStringLiteral("http://b.example/s"),
          QStringLiteral("http://c.example/s")}},
        {"by key, not by line, empty skipped",
         "[信息服务]\r\n地址3=http://c.example/s\r\n地址2=\r\n地址1 = http://a.example/s\r\n",
         {QStringLiteral("http://a.example/s"), QStringLiteral("http://c.example/s")}},
    };
    for (const Case& test : cases)
    {
        // A new folder for each case keeps it from reading the file of the one before.
        const QTemporaryDir dir;
        const QString appDir = dir.path() + QLatin1Char('/');
        if (test.file != nullptr)
        {
            QFile file(ExtSettingsPath(appDir));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(test.file);
        }
        EXPECT_EQ(ReadServiceAddresses(appDir), test.addresses) << test.name;
    }
}

} // namespace
