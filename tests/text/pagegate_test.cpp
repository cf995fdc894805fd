// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/pagegate.h"

#include <gtest/gtest.h>

namespace
{

// Checks how DetectPageGate tells login and verification pages from ordinary ones, given the
// address a request ended at and the text of the page. Most cases leave the text empty, so that
// the address alone must decide; the slider case has an ordinary item address, so there the text
// must. The cases expecting None put a telling name where it does not count, such as a query, a
// link or a path. PageGateMessage then gives the wording for a result.
TEST(DetectPageGate, NamesLoginAndVerificationPages)
{
    // A host can be shared: on bixi.alicdn.com the path "/punish/..." is a verification page, but
    // "/static/app.js" is not, so that host's name alone does not settle it.
    struct Case
    {
        const char* label;
        // Where the request arrived after being sent on, which need not be the address first asked
        // for.
        QString finalAddress;
        QString page;
        PageGate expected;
    } cases[] = {
        {"sent on to the login host",
         QStringLiteral("https://login.taobao.com/member/login.jhtml?redirectURL=x"), QString(),
         PageGate::Login},
        {"the 1688 login", QStringLiteral("https://login.1688.com/member/signin.htm"), QString(),
         PageGate::Login},
        {"the passport host", QStringLiteral("https://passport.alibaba.com/mini_login.htm"),
         QString(), PageGate::Login},
        {"sent on to the verification path",
         QStringLiteral("https://item.taobao.com//_____tmd_____/punish?x5secdata=abc"), QString(),
         PageGate::Verification},
        {"sent on to the Taobao punish host",
         QStringLiteral("https://punish.taobao.com/punish?x5secdata=c&x5step=1"), QString(),
         PageGate::Verification},
        {"sent on to the Tmall punish host", QStringLiteral("https://punish.tmall.com/?uuid=d"),
         QString(), PageGate::Verification},
        {"sent on to a punish page that denies",
         QStringLiteral("https://bixi.alicdn.com/punish/punish:resource:template:baba:"
                        "default_33233685.html?qrcode=REDACTED&uuid=REDACTED&action=deny"),
         QString(), PageGate::Verification},
        {"another page of the punish pages' host",
         QStringLiteral("https://bixi.alicdn.com/static/app.js"), QString(), PageGate::None},
        {"a punish host named in the query alone",
         QStringLiteral("https://item.taobao.com/item.htm?id=1&r=punish.taobao.com"), QString(),
         PageGate::None},
        {"the slider page itself", QStringLiteral("https://item.taobao.com/item.htm?id=1"),
         QStringLiteral("<script>window._config_ = {\"action\":\"captcha\",\"NCAPPKEY\":\"X\"}"),
         PageGate::Verification},
        {"a page that only links to the login",
         QStringLiteral("https://item.taobao.com/item.htm?id=1"),
         QStringLiteral("<a href=\"https://login.taobao.com/\">登录</a>"), PageGate::None},
        {"a login word in the path is no login host",
         QStringLiteral("https://shop.taobao.com/login.htm"), QString(), PageGate::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DetectPageGate(c.finalAddress, c.page), c.expected) << c.label;
    // The wording is compared whole, so a changed message has to be changed here too.
    EXPECT_EQ(PageGateMessage(PageGate::Login), QStringLiteral("需要登录"));
    EXPECT_EQ(PageGateMessage(PageGate::Verification),
              QStringLiteral("需要验证，请在登录窗口中打开该页面"));
}

} // namespace
