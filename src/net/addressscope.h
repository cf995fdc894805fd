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

// The absolute address a redirect's Location leads to from the address that
// answered with it; empty when it cannot be read.
QString RedirectTarget(const QString& from, const QByteArray& location);
