// SPDX-License-Identifier: GPL-3.0-or-later

#include "download/sidefiles.h"

#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>

#include "core/windowport.h"
#include "download/itemtask.h"
#include "download/nofollowfile.h"
#include "text/codepage.h"

namespace
{

const QString kDoneRecordName = QStringLiteral("pic.xaj");

// Creates one folder level; an existing folder is fine, a file of that name
// is not.
bool MakeFolderLevel(const QString& level, QStringList* made)
{
    const QByteArray path = QFile::encodeName(level);
    if (::mkdir(path.constData(), 0777) == 0)
    {
        if (made != nullptr)
            made->append(level);
        return true;
    }
    return QFileInfo(level).isDir();
}

void StampTime(const QString& path, std::int64_t time)
{
    if (time <= 0)
        return;
    const timespec times[2] = {{static_cast<time_t>(time), 0}, {static_cast<time_t>(time), 0}};
    // A link is stamped itself, never what it leads to.
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW);
}

} // namespace

bool EnsureSavePath(IWindowPort& port, QString& path, QStringList* made)
{
    path = path.trimmed();
    if (!path.endsWith(u'/'))
        path += u'/';
    // Levels are created from the root down; the root itself ("/" at the
    // start of an absolute path) is never a level.
    for (qsizetype end = path.indexOf(u'/', 1); end > 0; end = path.indexOf(u'/', end + 1))
    {
        const QString level = path.left(end);
        if (!MakeFolderLevel(level, made))
        {
            port.MessageBox(level);
            return false;
        }
    }
    return true;
}

void RemoveEmptyFolders(const QStringList& folders)
{
    // rmdir removes nothing but an empty folder, and never what a link of
    // that name leads to.
    for (auto folder = folders.crbegin(); folder != folders.crend(); ++folder)
        ::rmdir(QFile::encodeName(*folder).constData());
}

void StampFolderTime(const QString& folder, std::int64_t time)
{
    StampTime(folder, time);
}

void StampFileTime(const QString& file, std::int64_t time)
{
    StampTime(file, time);
}

QString DoneRecordPath(const QString& folder)
{
    return folder + kDoneRecordName;
}

void WriteDoneRecord(const QString& address, const QString& folder)
{
    QFile record(DoneRecordPath(folder));
    if (!OpenWithoutFollowing(record, QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    // An entry with an alternative address is recorded by the address that
    // is fetched first, the one the naming compares with.
    record.write(Utf16LeBytes(FetchedAddress(address)));
}

QString ReadDoneRecord(const QString& folder)
{
    QFile record(DoneRecordPath(folder));
    if (!OpenWithoutFollowing(record, QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = record.readAll();
    QString text(bytes.size() / 2, Qt::Uninitialized);
    std::memcpy(text.data(), bytes.constData(), static_cast<std::size_t>(text.size()) * 2);
    if (const qsizetype lineFeed = text.indexOf(u'\n'); lineFeed >= 0)
        text.truncate(lineFeed);
    return text;
}

void WriteThunderList(const QString& fileName, const QStringList& addresses)
{
    QFile list(fileName);
    if (!OpenWithoutFollowing(list, QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QByteArray bytes;
    for (const QString& address : addresses)
        bytes += WideToGbk(address) + "\r\n";
    list.write(bytes);
}
