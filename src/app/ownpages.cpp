// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/ownpages.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "settings/extsettings.h"

bool HasPage(LinkAddress page, const QString& strAppDir)
{
    return IsWebAddress(ReadLinkAddress(page, strAppDir));
}

QString NoPageToolTip(LinkAddress page)
{
    // The file name, the section and the key are the file's own and stay as
    // they are in every language.
    return QCoreApplication::translate("OwnPages", "暂无网页（可在“%1”的[网址]中设置“%2”）")
        .arg(QFileInfo(ExtSettingsPath(QString())).fileName(), LinkAddressKey(page));
}
