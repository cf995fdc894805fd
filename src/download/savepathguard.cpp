#include "download/savepathguard.h"

#include <cerrno>

#include "net/systemerror.h"
#include "text/pagedump.h"
#include "text/pathinside.h"

const QString kOutsideSavePath = QStringLiteral("路径不在保存路径之内");

bool GuardSavePath(const QString& saveRoot, const QString& logFile, const QString& path)
{
    if (IsInsideFolder(saveRoot, path))
        return true;
    if (!logFile.isEmpty())
        AppendLogLine(logFile, QStringLiteral("拒绝写入保存路径之外的位置：%1").arg(path));
    return false;
}

QString LocalFailureText(int systemError)
{
    switch (systemError)
    {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("磁盘空间不足");
    case EACCES:
    case EPERM:
        return QStringLiteral("没有写入权限");
    case EROFS:
        return QStringLiteral("磁盘只读");
    case ENAMETOOLONG:
        return QStringLiteral("文件名太长");
    default:
        return SystemErrorText(systemError);
    }
}
