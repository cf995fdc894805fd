// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// Whether libcurl sends a request for this host and scheme through a proxy
// of the environment, by libcurl's own rules: "<scheme>_proxy" (lower case
// only for http, either case else), then all_proxy / ALL_PROXY, unless the
// host is covered by no_proxy / NO_PROXY ("*", a host or a domain above it).
bool GoesThroughProxy(const QString& scheme, const QString& host);
