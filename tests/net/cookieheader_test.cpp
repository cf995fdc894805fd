// SPDX-License-Identifier: GPL-3.0-or-later

#include "net/cookieheader.h"

#include <gtest/gtest.h>

namespace
{

// The cookies a request would carry: by host and domain, path, secure flag
// and expiry, in the order of the lines.
TEST(CookieHeader, TakesTheCookiesARequestWouldCarry)
{
    // Tab-separated fields: domain, include-subdomains flag, path, secure flag, expiry, name,
    // value. A "#HttpOnly_" prefix marks a cookie, while "# " starts a comment.
    const QList<QByteArray> lines = {
        ".taobao.com\tTRUE\t/\tFALSE\t0\tcna\tabc",
        "img.alicdn.com\tFALSE\t/\tFALSE\t0\thost\tonly",
        "#HttpOnly_.alicdn.com\tTRUE\t/\tFALSE\t4102444800\tlogin\tyes",
        ".alicdn.com\tTRUE\t/bao/\tFALSE\t0\tpathed\t1",
        ".alicdn.com\tTRUE\t/\tTRUE\t0\tsecure\t2",
        ".alicdn.com\tTRUE\t/\tFALSE\t1000\told\t3",
        "# a comment",
        "broken line",
    };
    // The path /bao/ covers /bao/uploaded/a.jpg but neither /bao nor /baozi.jpg. The FALSE flag
    // keeps "host" from gw.alicdn.com.
    const struct
    {
        const char* address;
        const char* header;
    } cases[] = {
        {"http://img.alicdn.com/bao/uploaded/a.jpg", "host=only; login=yes; pathed=1"},
        {"https://img.alicdn.com/imgextra/a.jpg", "host=only; login=yes; secure=2"},
        {"http://gw.alicdn.com/bao/", "login=yes; pathed=1"},
        {"http://gw.alicdn.com/bao", "login=yes"},
        {"http://gw.alicdn.com/baozi.jpg", "login=yes"},
        {"http://item.taobao.com/item.htm", "cna=abc"},
        {"http://alicdn.com.evil.example/a.jpg", ""},
        {"http://example.com/", ""},
    };
    // With 2000 as the current time, the cookie expiring at 1000 is left out, while expiry 0 marks
    // a session cookie that is still sent.
    for (const auto& c : cases)
        EXPECT_EQ(CookieHeader(lines, QUrl(QString::fromLatin1(c.address)), 2000).toStdString(),
                  c.header)
            << c.address;
}

} // namespace
