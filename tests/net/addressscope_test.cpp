// SPDX-License-Identifier: GPL-3.0-or-later

#include "net/addressscope.h"

#include <optional>

#include <gtest/gtest.h>

#include "net/proxyroute.h"
#include "tests/support/scopedenv.h"

namespace
{

// Checks the rules that sort addresses into private and public, decide which redirects and
// page-named addresses are refused, recognise the sites' own pages, and tell whether a request
// goes through a proxy. Most tests walk a table of inputs with the expected answer and print the
// row's input on failure, so a new case is one more row. The refusal tables build on the private
// and public split of the host tables: what counts is where an address comes from as well as where
// it leads. The proxy test also sets the process environment, anew for each row.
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

// Both ends decide: a private target is refused after a public address and allowed after a private
// one, even on another private network. A target that cannot be read as an address is refused.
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

// Every form in which an address names this machine as written: what
// libcurl and the system read as a literal address, and localhost names.
TEST(AddressScope, AnAddressWrittenAsThisMachineIsKnownWithoutResolving)
{
    const struct
    {
        const char* host;
        bool bPrivate;
    } cases[] = {
        {"127.0.0.1", true},
        {"127.1", true},
        {"2130706433", true},
        {"0x7f.1", true},
        {"0x7f000001", true},
        {"0177.0.0.1", true},
        {"::1", true},
        {"::ffff:7f00:1", true},
        {"localhost", true},
        {"LOCALHOST.", true},
        {"a.localhost", true},
        {"0.0.0.0", true},
        {"10.0.0.1", true},
        {"169.254.169.254", true},
        {"8.8.8.8", false},
        {"134744072", false},
        {"img.example", false},
        {"localhost.example", false},
        // Resolving is left to the connection.
        {"nas.lan", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsWrittenPrivateHost(QString::fromLatin1(c.host)), c.bPrivate) << c.host;
}

// Here the first address is the page that named the second one. An empty one is allowed to name a
// private address, while text that is no address is not, so the two must not be treated alike.
TEST(AddressScope, OnlyAPageOfAPublicHostIsHeldToThePrivateNetworkRule)
{
    const struct
    {
        const char* namedBy;
        const char* address;
        bool bRefused;
    } cases[] = {
        {"http://shop.example/item.htm", "http://127.0.0.1:9/p.jpg", true},
        {"http://shop.example/item.htm", "http://[::1]:9/p.jpg", true},
        {"http://shop.example/item.htm", "http://2130706433:9/p.jpg", true},
        {"http://shop.example/item.htm", "http://0x7f.1:9/p.jpg", true},
        {"https://h5api.m.taobao.com/h5/x/1.0/", "http://localhost/p.jpg", true},
        {"http://shop.example/item.htm", "http://192.168.1.1/p.jpg", true},
        {"http://shop.example/item.htm", "http://img.example/p.jpg", false},
        // The user gave the address, or a page on this machine named it.
        {"", "http://127.0.0.1:9/p.jpg", false},
        {"http://127.0.0.1:8080/item.htm", "http://127.0.0.1:9/p.jpg", false},
        {"http://localhost:8080/item.htm", "http://192.168.1.1/p.jpg", false},
        // A page whose address cannot be read counts as public.
        {"not an address", "http://127.0.0.1:9/p.jpg", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            IsRefusedNamedAddress(QString::fromLatin1(c.namedBy), QString::fromLatin1(c.address)),
            c.bRefused)
            << c.namedBy << " names " << c.address;
}

// libcurl's own choice of a proxy from the environment.
// A check's page opens in the login window only when it is an https page on
// the sites' own hosts, its host written so that a browser reads the same.
TEST(AddressScope, ASitePageIsHttpsOnTheSitesOwnHosts)
{
    // The host must be a site's name or end in a dot and that name, so eviltaobao.com and
    // taobao.com.evil.example both fail. Text after ? or #, or before @, is not part of the host.
    // Browsers take a backslash for a slash and drop a tab, so hosts holding them would be read
    // differently there and are turned down. Scheme and host ignore case, and a port must be a
    // number. Of the alicdn.com hosts, bixi is accepted and img is not.
    const struct
    {
        const char* address;
        bool bSitePage;
    } cases[] = {
        {"https://h5api.m.taobao.com:443//h5/mtop.taobao.detail.getdesc/7.0/_____tmd_____/"
         "punish?x5secdata=REMOVED",
         true},
        {"https://punish.tmall.com/?action=captcha", true},
        {"https://shop8.1688.com/page/offerlist.htm", true},
        {"HTTPS://Item.Taobao.COM/item.htm?id=1", true},
        {"https://taobao.com", true},
        {"https://bixi.alicdn.com/punish/punish:resource:template:baba:default_1.html?action=deny",
         true},
        {"http://punish.taobao.com/punish", false},
        {"javascript:alert(1)//taobao.com", false},
        {"//h5api.m.taobao.com/_____tmd_____/punish", false},
        {"", false},
        {"<挑战 URL 已脱敏>", false},
        {"https://taobao.com.evil.example/_____tmd_____/punish", false},
        {"https://evil.example/?taobao.com", false},
        {"https://evil.example#.taobao.com", false},
        {"https://eviltaobao.com/", false},
        {"https://taobao.com@evil.example/", false},
        {"https://evil.example\\.taobao.com/", false},
        {"https://evil.example%2f.taobao.com/", false},
        {"https://item.taobao.com:x/", false},
        {"https://item.taobao.com\t.evil.example/", false},
        {"https://img.alicdn.com/punish/a.html", false},
        {"https://[::1]/taobao.com", false},
    };
    // fromUtf8, unlike the Latin-1 of the other tables, because one row holds Chinese text.
    for (const auto& c : cases)
        EXPECT_EQ(IsSitePage(QString::fromUtf8(c.address)), c.bSitePage) << c.address;
}

TEST(ProxyRoute, TheEnvironmentChoosesAsLibcurlDoes)
{
    // The no_proxy rows show how names match: an entry covers a host from a dot onwards, so
    // example covers img.example but ample does not. A leading dot in the entry and a trailing dot
    // on the host make no difference, a comma separates entries, and * covers every host. A longer
    // name such as img.example.net does not cover img.example.
    const struct
    {
        // A null pointer means the variable is not set, an empty text that it is set to nothing;
        // with an empty http_proxy the row still goes through all_proxy.
        const char* httpProxy;
        const char* upperHttpProxy;
        const char* allProxy;
        const char* noProxy;
        const char* scheme;
        const char* host;
        bool bProxied;
    } cases[] = {
        {nullptr, nullptr, nullptr, nullptr, "http", "img.example", false},
        {"http://127.0.0.1:3128", nullptr, nullptr, nullptr, "http", "img.example", true},
        {"http://127.0.0.1:3128", nullptr, nullptr, nullptr, "https", "img.example", false},
        // A CGI sets HTTP_PROXY from a request: libcurl never reads it.
        {nullptr, "http://127.0.0.1:3128", nullptr, nullptr, "http", "img.example", false},
        {"", nullptr, "socks5://127.0.0.1:1080", nullptr, "https", "img.example", true},
        {"http://p:1", nullptr, nullptr, "*", "http", "img.example", false},
        {"http://p:1", nullptr, nullptr, "example", "http", "img.example", false},
        {"http://p:1", nullptr, nullptr, ".example, other", "http", "img.example.", false},
        {"http://p:1", nullptr, nullptr, "ample", "http", "img.example", true},
        {"http://p:1", nullptr, nullptr, "img.example.net", "http", "img.example", true},
    };
    for (const auto& c : cases)
    {
        // Keeps null apart from empty text, which a plain QByteArray made from the pointer would
        // not show as clearly.
        const auto value = [](const char* text)
        { return text != nullptr ? std::optional<QByteArray>(text) : std::nullopt; };
        // The guards are named locals, so all eight settings hold until the check at the end of
        // the row.
        const ScopedEnv http("http_proxy", value(c.httpProxy));
        const ScopedEnv upperHttp("HTTP_PROXY", value(c.upperHttpProxy));
        // The variables without a column are unset, so that the settings of the machine running
        // the test cannot change a row's answer.
        const ScopedEnv https("https_proxy", std::nullopt);
        const ScopedEnv upperHttps("HTTPS_PROXY", std::nullopt);
        const ScopedEnv all("all_proxy", value(c.allProxy));
        const ScopedEnv upperAll("ALL_PROXY", std::nullopt);
        const ScopedEnv no("no_proxy", value(c.noProxy));
        const ScopedEnv upperNo("NO_PROXY", std::nullopt);
        // A missing no_proxy is printed as a dash, since a null pointer must not be streamed as
        // text.
        EXPECT_EQ(GoesThroughProxy(QString::fromLatin1(c.scheme), QString::fromLatin1(c.host)),
                  c.bProxied)
            << c.scheme << "://" << c.host << " no_proxy " << (c.noProxy ? c.noProxy : "-");
    }
}

TEST(AddressScope, ARedirectTargetIsReadAgainstTheAddressThatAnswered)
{
    // The address has a folder, a file name and a query, so each target below shows which parts
    // are kept.
    const QString from = QStringLiteral("http://img.example/shop/a.jpg?x=1");
    // A bare name replaces only a.jpg; the folder stays and the query is dropped.
    EXPECT_EQ(RedirectTarget(from, "b.jpg"), QStringLiteral("http://img.example/shop/b.jpg"));
    // A leading slash keeps the scheme and host and replaces the whole path.
    EXPECT_EQ(RedirectTarget(from, "/root.jpg"), QStringLiteral("http://img.example/root.jpg"));
    // Two slashes keep only the scheme; host and port come from the target, which is how a
    // redirect without a scheme can still lead to this machine.
    EXPECT_EQ(RedirectTarget(from, "//127.0.0.1:9/x"), QStringLiteral("http://127.0.0.1:9/x"));
    // A full address is taken as it is, with its own scheme.
    EXPECT_EQ(RedirectTarget(from, "https://cdn.example/p.jpg"),
              QStringLiteral("https://cdn.example/p.jpg"));
}

} // namespace
