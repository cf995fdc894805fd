// SPDX-License-Identifier: GPL-3.0-or-later

#include "net/addressscope.h"

#include <gtest/gtest.h>

namespace
{

TEST(AddressScope, PrivateHostsAreThisMachineAndTheLocalNetworks)
{
    const struct
    {
        const char* host;
        bool bPrivate;
    } cases[] = {
        {"127.0.0.1", true},
        {"127.1", true},
        {"localhost", true},
        {"shop.localhost", true},
        {"LOCALHOST", true},
        {"10.1.2.3", true},
        {"172.16.0.1", true},
        {"172.31.255.255", true},
        {"192.168.1.1", true},
        {"169.254.169.254", true},
        {"100.64.0.1", true},
        {"0.0.0.0", true},
        {"::1", true},
        {"::", true},
        {"fe80::1", true},
        {"fd00::1", true},
        {"::ffff:127.0.0.1", true},
        {"::ffff:10.0.0.1", true},
        {"8.8.8.8", false},
        {"172.32.0.1", false},
        {"100.128.0.1", false},
        {"2001:db8::1", false},
        {"::ffff:8.8.8.8", false},
        {"img.example", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsPrivateHost(QString::fromLatin1(c.host)), c.bPrivate) << c.host;
}

TEST(AddressScope, OnlyARedirectFromPublicIntoPrivateIsRefused)
{
    const struct
    {
        const char* from;
        const char* to;
        bool bRefused;
    } cases[] = {
        {"http://img.example/a.jpg", "http://127.0.0.1:9/x", true},
        {"http://img.example/a.jpg", "http://[::1]/x", true},
        {"https://8.8.8.8/a.jpg", "http://192.168.0.1/admin", true},
        {"http://img.example/a.jpg", "http://localhost:631/", true},
        {"http://img.example/a.jpg", "http://img2.example/b.jpg", false},
        // An address the user gave on this machine or the local network
        // follows its redirects as they come.
        {"http://127.0.0.1:8080/a", "http://127.0.0.1:8080/b", false},
        {"http://192.168.0.5/shop", "http://10.0.0.7/p.jpg", false},
        {"http://img.example/a.jpg", "not an address", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsRefusedRedirect(QString::fromLatin1(c.from), QString::fromLatin1(c.to)),
                  c.bRefused)
            << c.from << " -> " << c.to;
}

TEST(AddressScope, ARedirectTargetIsReadAgainstTheAddressThatAnswered)
{
    const QString from = QStringLiteral("http://img.example/shop/a.jpg?x=1");
    EXPECT_EQ(RedirectTarget(from, "b.jpg"), QStringLiteral("http://img.example/shop/b.jpg"));
    EXPECT_EQ(RedirectTarget(from, "/root.jpg"), QStringLiteral("http://img.example/root.jpg"));
    EXPECT_EQ(RedirectTarget(from, "//127.0.0.1:9/x"), QStringLiteral("http://127.0.0.1:9/x"));
    EXPECT_EQ(RedirectTarget(from, "https://cdn.example/p.jpg"),
              QStringLiteral("https://cdn.example/p.jpg"));
}

} // namespace
