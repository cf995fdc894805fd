// SPDX-License-Identifier: GPL-3.0-or-later

#include "download/picturefixes.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include "download/itemtask.h"
#include "download/sidefiles.h"

namespace
{

constexpr qint64 kSignatureBytes = 7;
constexpr std::int64_t kOrderStepSeconds = 60;

// The extension the first bytes of a picture call for; empty when they are
// not known.
QString SignatureExtension(const unsigned char (&b)[kSignatureBytes])
{
    if (b[0] == 0xFF && b[1] == 0xD8)
        return QStringLiteral(".jpg");
    if (b[0] == 0x89 && b[1] == 0x50)
        return QStringLiteral(".png");
    if (b[0] == 0x47 && b[1] == 0x49 && b[2] == 0x46)
        return QStringLiteral(".gif");
    if (b[0] == 0x42 && b[1] == 0x4D)
        return QStringLiteral(".bmp");
    if (b[0] == 0x00 && b[1] == 0x00)
    {
        if (b[3] == 0x00 && b[4] == 0x00 && (b[2] == 0x02 || b[2] == 0x10))
            return QStringLiteral(".tga");
        if (b[2] == 0x01 && b[3] == 0x00 && b[4] == 0x01)
            return QStringLiteral(".ico");
        if (b[2] == 0x02 && b[3] == 0x00 && b[4] == 0x01)
            return QStringLiteral(".cur");
        return {};
    }
    if ((b[0] == 0x4D && b[1] == 0x4D) || (b[0] == 0x49 && b[1] == 0x49))
        return QStringLiteral(".tiff");
    return {};
}

// True when link() failed because the file system has no hard links.
bool NoHardLinks(int error)
{
    return error == EPERM || error == EOPNOTSUPP || error == ENOSYS;
}

// Renames a file unless the new name is taken: a picture is never replaced
// by another one. File systems that do not know the no-replace flag get a
// new link and the old one removed, which fails just as well on a taken name.
// Where there are no hard links either (FAT, many network shares), a plain
// rename follows a look at the new name; only another program that makes a
// file of that name in between could then lose it.
bool RenameNoReplace(const QString& from, const QString& to)
{
    const QByteArray oldPath = QFile::encodeName(from);
    const QByteArray newPath = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, oldPath.constData(), AT_FDCWD, newPath.constData(),
                    RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return false;
    if (::link(oldPath.constData(), newPath.constData()) == 0)
    {
        if (::unlink(oldPath.constData()) == 0)
            return true;
        ::unlink(newPath.constData());
        return false;
    }
    if (!NoHardLinks(errno))
        return false;
    struct stat target
    {
    };
    if (::lstat(newPath.constData(), &target) == 0 || errno != ENOENT)
        return false;
    return ::rename(oldPath.constData(), newPath.constData()) == 0;
}

} // namespace

bool DetectPictureType(QString& path)
{
    if (!QFileInfo(path).isFile())
        return false;
    // The extension is looked for in the file's own name only, so a dot in
    // a folder name never counts, and a name without one gets the extension
    // appended.
    const qsizetype nameStart = path.lastIndexOf(u'/') + 1;
    const qsizetype dot = path.lastIndexOf(u'.');
    const qsizetype stemEnd = dot >= nameStart ? dot : path.size();

    unsigned char head[kSignatureBytes] = {};
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        file.read(reinterpret_cast<char*>(head), kSignatureBytes);
    }
    const QString extension = SignatureExtension(head);
    if (extension.isEmpty())
        return false;
    const QString renamed = path.left(stemEnd) + extension;
    if (renamed == path || !RenameNoReplace(path, renamed))
        return false;
    path = renamed;
    return true;
}

void FixPictureFormat(QStringList& names, const QString& folder)
{
    for (QString& name : names)
    {
        const bool bAbsolute = IsAbsolutePictureName(name);
        QString path = PicturePath(folder, name);
        if (DetectPictureType(path))
            name = bAbsolute ? path : path.mid(folder.size());
    }
}

void FixPictureOrder(const QStringList& names, const QString& folder)
{
    std::int64_t time = QDateTime::currentSecsSinceEpoch();
    for (const QString& name : names)
    {
        StampFileTime(PicturePath(folder, name), time);
        time -= kOrderStepSeconds;
    }
}
