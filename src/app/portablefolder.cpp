// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/portablefolder.h"

#include <QDir>
#include <QFileInfo>

#include "settings/softdata.h"

bool IsPortableFolder(const QString& strAppDir)
{
    const QString current = QDir::current().canonicalPath();
    return !current.isEmpty() && QDir(strAppDir).canonicalPath() == current &&
           QFileInfo(SoftDataPath(strAppDir)).isFile();
}
