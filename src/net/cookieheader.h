// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

// The Cookie header value a request to the address would carry from the
// cookies given as Netscape file lines ("name=value; name2=value2"): those
// of its host or, where the line allows, of a domain above it, on its path,
// sent over https alone when they are secure, and not expired at now
// (seconds since the epoch). Empty when none applies.
QString CookieHeader(const QList<QByteArray>& lines, const QUrl& address, qint64 now);
