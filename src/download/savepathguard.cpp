// SPDX-License-Identifier: GPL-3.0-or-later

#include "download/savepathguard.h"

#include <sys/stat.h>

#include <cerrno>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "net/systemerror.h"
#include "text/pagedump.h"
#include "text/pathinside.h"

namespace
{

// The program's own words: untranslated for the log file, translated for the
// user.
ST_LOCALFAILURE OwnWords(const char* words)
{
    return {QString::fromUtf8(words), QCoreApplication::translate("SavePathGuard", words)};
}

// True when a level of path below the save path is a symbolic link: anyone
// who can write into the save path could have made it, and it would lead the
// job's folders and files elsewhere. The save path itself is taken as the
// user chose it. Levels that do not exist yet end the walk.
bool LeadsThroughLink(const QString& saveRoot, const QString& path)
{
    const QString root = QDir::cleanPath(QDir::current().absoluteFilePath(saveRoot));
    const QString target = QDir::cleanPath(QDir::current().absoluteFilePath(path));
    qsizetype end = root.endsWith(u'/') ? root.size() - 1 : root.size();
    while (end < target.size())
    {
        const qsizetype next = target.indexOf(u'/', end + 1);
        end = next < 0 ? target.size() : next;
        struct stat status
        {
        };
        if (lstat(QFile::encodeName(target.left(end)).constData(), &status) != 0)
            return false;
        if (S_ISLNK(status.st_mode))
            return true;
    }
    return false;
}

} // namespace

bool GuardSavePath(const QString& saveRoot, const QString& logFile, const QString& path)
{
    if (IsInsideFolder(saveRoot, path) && !LeadsThroughLink(saveRoot, path))
        return true;
    if (!logFile.isEmpty())
        AppendLogLine(logFile, QStringLiteral("拒绝写入保存路径之外的位置：%1").arg(path));
    return false;
}

ST_LOCALFAILURE LocalFailureText(int systemError)
{
    switch (systemError)
    {
    case ENOSPC:
    case EDQUOT:
        return OwnWords(QT_TRANSLATE_NOOP("SavePathGuard", "磁盘空间不足"));
    case EACCES:
    case EPERM:
        return OwnWords(QT_TRANSLATE_NOOP("SavePathGuard", "没有写入权限"));
    case EROFS:
        return OwnWords(QT_TRANSLATE_NOOP("SavePathGuard", "磁盘只读"));
    case ENAMETOOLONG:
        return OwnWords(QT_TRANSLATE_NOOP("SavePathGuard", "文件名太长"));
    default:
    {
        const QString text = SystemErrorText(systemError);
        return {text, text};
    }
    }
}

ST_LOCALFAILURE OutsideSavePathText()
{
    return OwnWords(QT_TRANSLATE_NOOP("SavePathGuard", "路径不在保存路径之内"));
}
