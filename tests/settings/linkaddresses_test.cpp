// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings/linkaddresses.h"

#include <algorithm>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "settings/extsettings.h"

namespace
{

const LinkAddress kEveryAddress[] = {
    LinkAddress::QzoneLogin,   LinkAddress::TencentWeiboLogin, LinkAddress::BaiduLogin,
    LinkAddress::NeteaseLogin, LinkAddress::RenrenLogin,       LinkAddress::YupooLogin,
    LinkAddress::MokoLogin,    LinkAddress::SinaWeiboLogin,    LinkAddress::TaobaoLogin,
    LinkAddress::Login56,      LinkAddress::HupuLogin,         LinkAddress::Home,
    LinkAddress::Instructions, LinkAddress::FileTools,         LinkAddress::Feedback,
};

const LinkAddress kOwnPages[] = {
    LinkAddress::Home,
    LinkAddress::Instructions,
    LinkAddress::FileTools,
    LinkAddress::Feedback,
};

// The program has no web pages of its own yet: an address that names none
// would lead the user to a page that answers nothing.
TEST(LinkAddresses, EveryLoginPageIsAWebAddressAndTheProgramsOwnPagesHaveNone)
{
    const QTemporaryDir dir;
    const QString appDir = dir.path() + QLatin1Char('/');
    QStringList keys;
    for (const LinkAddress which : kEveryAddress)
    {
        const QString address = ReadLinkAddress(which, appDir);
        if (std::find(std::begin(kOwnPages), std::end(kOwnPages), which) != std::end(kOwnPages))
        {
            EXPECT_TRUE(address.isEmpty()) << address.toStdString();
        }
        else
        {
            EXPECT_TRUE(IsWebAddress(address)) << address.toStdString();
        }
        EXPECT_FALSE(keys.contains(LinkAddressKey(which)));
        keys.append(LinkAddressKey(which));
    }
}

TEST(LinkAddresses, TheExtensionSettingsFileReplacesAnAddress)
{
    const QTemporaryDir dir;
    const QString appDir = dir.path() + QLatin1Char('/');
    const QString builtIn = ReadLinkAddress(LinkAddress::Home, appDir);
    QFile file(ExtSettingsPath(appDir));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("[淘宝]\r\n价格增减=1\r\n[网址]\r\n主页 = https://pages.example/kestrow/\r\n")
                   .toUtf8());
    file.close();
    EXPECT_EQ(ReadLinkAddress(LinkAddress::Home, appDir),
              QStringLiteral("https://pages.example/kestrow/"));
    EXPECT_NE(builtIn, QStringLiteral("https://pages.example/kestrow/"));
    EXPECT_EQ(ReadLinkAddress(LinkAddress::TaobaoLogin, appDir),
              QStringLiteral("https://login.taobao.com/member/login.jhtml"));
}

TEST(LinkAddresses, OnlyAbsoluteHttpAndHttpsAddressesAreOpened)
{
    struct Case
    {
        const char* address;
        bool opened;
    } cases[] = {
        {"http://shop.example/", true},
        {"https://shop.example/a?b=c%3A", true},
        {"HTTPS://SHOP.EXAMPLE/", true},
        {"", false},
        {"shop.example/index.html", false},
        {"//shop.example/", false},
        {"http:///no-host", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@shop.example", false},
        {"ftp://shop.example/", false},
        {"/home/user/pictures", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsWebAddress(QString::fromUtf8(c.address)), c.opened) << c.address;
}

} // namespace
