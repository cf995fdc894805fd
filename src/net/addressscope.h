// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

// Whether a host lies on this machine or on a private network: a loopback,
// link-local, private or shared address, the name "localhost" or a name
// below it, or a name that resolves to any such address. A name that cannot
// be resolved here (a proxy may resolve it) counts as public.
bool IsPrivateHost(const QString& host);

// The private-network rule of the fetches: a redirect from a public host to
// a private one is refused, so a page on the internet cannot make the
// program fetch from this machine or the local network. A fetch the user
// started on a private host follows its redirects as they come. Both are
// absolute http or https addresses; one that cannot be read is refused.
bool IsRefusedRedirect(const QString& from, const QString& to);

// Whether a host names this machine or a private network as it is written,
// without resolving it: a literal address in any form libcurl or the system
// reads (127.1, 2130706433, 0x7f.1, ::1), or the name "localhost" or a name
// below it.
bool IsWrittenPrivateHost(const QString& host);

// The private-network rule of the addresses that pages and answers name
// (namedBy: the address the page or answer came from; empty when the user
// gave the address, which is taken as it stands): a page of a public host
// cannot make the program fetch from this machine or the local network.
// Refused here is an address written as such; a name that resolves to such
// an address is refused where the connection is made (IsPrivateConnection).
bool IsRefusedNamedAddress(const QString& namedBy, const QString& address);

// Whether the addresses named by a page or answer from namedBy are held to
// that rule: namedBy is given and not written as this machine or a private
// network.
bool IsNamedByPublicPage(const QString& namedBy);

// Whether the connection a request for address made went into this machine
// or a private network (ip: the address connected to). A request that goes
// through a proxy connects to the proxy, which resolves the name itself: it
// is judged by its address as written alone.
bool IsPrivateConnection(const QString& address, const char* ip);

// Whether address is an https page on the sites' own hosts: Taobao's,
// Tmall's and 1688's, and the one that serves their check pages
// (bixi.alicdn.com). Its host is written plainly (letters, digits, dots and
// hyphens, a port at most), and the address holds no backslash, space or
// control character, so that a browser reads the same host from it. The
// login window opens a check's page only when it is such a page.
bool IsSitePage(const QString& address);

// The absolute address a redirect's Location leads to from the address that
// answered with it; empty when it cannot be read.
QString RedirectTarget(const QString& from, const QByteArray& location);
