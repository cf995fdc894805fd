// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings/programfolder.h"

#include <cerrno>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "settings/softdata.h"

namespace
{

QString WithSlash(QString folder)
{
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

QString Absolute(const QString& folder, const QString& current)
{
    return WithSlash(QDir::cleanPath(QDir(current).absoluteFilePath(folder)));
}

QString UserDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

} // namespace

ST_FOLDERPLACES ProgramFolderPlaces(const QString& homeOption)
{
    return {homeOption, qEnvironmentVariable("KESTROW_HOME"), QDir::currentPath(),
            UserDataFolder()};
}

QString ChooseProgramFolder(const ST_FOLDERPLACES& places)
{
    for (const QString& named : {places.strHomeOption, places.strHomeVariable})
    {
        if (!named.isEmpty())
            return Absolute(named, places.strCurrent);
    }
    const QString current = Absolute(places.strCurrent, places.strCurrent);
    if (QFileInfo(SoftDataPath(current)).isFile())
        return current;
    return Absolute(places.strUserData, places.strCurrent);
}

QString MakeProgramFolder(const QString& folder)
{
    const QString path = QDir::cleanPath(folder);
    const QFileInfo info(path);
    if (info.isDir())
        return {};
    if (info.exists())
        return QStringLiteral("not a folder");
    if (!QDir().mkpath(info.path()))
        return QStringLiteral("%1 cannot be made").arg(info.path());
    if (::mkdir(QFile::encodeName(path).constData(), S_IRWXU) != 0 && errno != EEXIST)
        return qt_error_string(errno);
    return QFileInfo(path).isDir() ? QString() : QStringLiteral("not a folder");
}
