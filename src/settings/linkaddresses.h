// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// The web addresses the window opens: the login page of each site and the
// program's own pages. Each login page has a built-in value; the program's
// own pages have none while the program has no web pages. The extension
// settings file may set any of them in its section "网址", under the key
// named here, so an installation can point them elsewhere without a new
// build.
enum class LinkAddress
{
    QzoneLogin,        // the QQ Zone user host; a QQ number may follow it
    TencentWeiboLogin,
    BaiduLogin,
    NeteaseLogin,
    RenrenLogin,
    YupooLogin,
    MokoLogin,
    SinaWeiboLogin,
    TaobaoLogin,
    Login56,
    HupuLogin,
    Home,         // the program's site: custom login, enquiries, link 1032
    Instructions, // how to use the program
    FileTools,    // file processing
    Feedback,     // writing to the program's makers
};

// The key of an address in the section "网址".
QString LinkAddressKey(LinkAddress which);

// The address: the extension settings file's value when it has one, else
// the built-in value (empty for the program's own pages).
QString ReadLinkAddress(LinkAddress which, const QString& strAppDir);

// True for an address the window may hand to the desktop's opener: an
// absolute http:// or https:// address with a host. Anything else (a file,
// a command scheme, a relative text) is never opened.
bool IsWebAddress(const QString& address);
