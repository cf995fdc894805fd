// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/hostdomain.h"

bool IsHostInDomain(QStringView host, QStringView domain)
{
    return host == domain || (host.size() > domain.size() && host.endsWith(domain) &&
                              host[host.size() - domain.size() - 1] == u'.');
}
