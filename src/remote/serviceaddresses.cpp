// SPDX-License-Identifier: GPL-3.0-or-later

#include "remote/serviceaddresses.h"

#include "settings/extsettings.h"
#include "settings/ini.h"

QStringList ReadServiceAddresses(const QString& strAppDir)
{
    CIni ini(ExtSettingsPath(strAppDir));
    QStringList addresses;
    for (const QStringView key : {u"地址1", u"地址2", u"地址3"})
    {
        const QString address = ini.GetString(u"信息服务", key);
        if (!address.isEmpty())
            addresses.append(address);
    }
    return addresses;
}
