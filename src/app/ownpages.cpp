// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/ownpages.h"

#include <QFileInfo>

#include "settings/extsettings.h"

bool HasPage(LinkAddress page, const QString& strAppDir)
{
    return IsWebAddress(ReadLinkAddress(page, strAppDir));
}

QString NoPageToolTip(LinkAddress page)
{
    return QStringLiteral("暂无网页（可在“%1”的[网址]中设置“%2”）")
        .arg(QFileInfo(ExtSettingsPath(QString())).fileName(), LinkAddressKey(page));
}
