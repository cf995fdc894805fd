// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>

#include <QByteArray>
#include <QNetworkCookie>
#include <QUrl>

// A cookie of the program's store as the login browser's store takes it: the
// cookie and the address it counts as set by. A host-only cookie carries no
// domain (a domain would make it reach the host's subdomains as well); its
// host is the address's.
struct ST_BROWSERCOOKIE
{
    QNetworkCookie cookie;
    QUrl origin;
};

// The browser's cookie as a Netscape file line: a domain with a leading dot
// reaches its subdomains, one without is host-only; "#HttpOnly_" marks a
// cookie scripts may not read; an expiry of 0 marks a cookie of the session.
// Empty for a cookie the file cannot hold (no name, no domain).
QByteArray NetscapeLineFromCookie(const QNetworkCookie& cookie);

// A Netscape file line (as the program's store lists it) for the browser;
// nothing for a comment, an empty line or a line without the seven fields.
std::optional<ST_BROWSERCOOKIE> BrowserCookieFromLine(const QByteArray& line);
