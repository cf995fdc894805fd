// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/partfile.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace
{

const QString kPartPrefix = QStringLiteral(".kestrow-");
const QString kPartSuffix = QStringLiteral(".part");

std::atomic<unsigned> g_nPartSerial{0};

QByteArray FolderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray() : path.left(slash + 1);
}

// True when the name still refers to the file that fd has open.
bool SameFile(int fd, const QByteArray& path)
{
    struct stat opened
    {
    };
    struct stat named
    {
    };
    return ::fstat(fd, &opened) == 0 && ::lstat(path.constData(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// The file that a path names once its symbolic links are followed, so that
// replacing it keeps the links; links that go round in a circle are not
// followed.
QString FinalTarget(const QString& path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 128 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? path : info.filePath();
}

} // namespace

CPartFile::CPartFile(const QString& strTargetPath, mode_t mode)
    : m_target(QFile::encodeName(strTargetPath))
{
    const QByteArray folder = FolderOf(m_target);
    for (int attempt = 0; attempt < 16 && m_fd < 0; ++attempt)
    {
        m_part = folder + QFile::encodeName(kPartPrefix) + QByteArray::number(getpid()) + '-' +
                 QByteArray::number(g_nPartSerial.fetch_add(1)) + QFile::encodeName(kPartSuffix);
        m_fd = ::open(m_part.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        m_nError = m_fd < 0 ? errno : 0;
        if (m_fd < 0 && errno != EEXIST)
            break;
    }
    if (m_fd < 0)
    {
        m_part.clear();
        return;
    }
    // The lock tells a stale file from one being written; a file system
    // without locks keeps its temporary files until they are committed.
    ::flock(m_fd, LOCK_EX | LOCK_NB);
}

CPartFile::~CPartFile()
{
    Discard();
}

bool CPartFile::Write(const char* data, qsizetype count)
{
    while (count > 0 && m_fd >= 0)
    {
        const ssize_t n = ::write(m_fd, data, static_cast<size_t>(count));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            m_nError = n < 0 ? errno : ENOSPC;
            return false;
        }
        data += n;
        count -= n;
    }
    return m_fd >= 0;
}

bool CPartFile::Sync()
{
    if (m_fd < 0)
        return false;
    // EINVAL: a file system that cannot sync; the rename is all it offers.
    if (::fsync(m_fd) == 0 || errno == EINVAL)
        return true;
    m_nError = errno;
    return false;
}

bool CPartFile::Commit()
{
    if (m_fd < 0)
        return false;
    // Renamed while still open and locked, so nobody takes it for stale
    // between the two steps.
    if (::rename(m_part.constData(), m_target.constData()) != 0)
    {
        m_nError = errno;
        Discard();
        return false;
    }
    m_part.clear();
    const bool closed = ::close(m_fd) == 0;
    m_fd = -1;
    if (!closed)
    {
        // The last bytes never reached the disk.
        m_nError = errno;
        ::unlink(m_target.constData());
        return false;
    }
    return true;
}

void CPartFile::Discard()
{
    if (!m_part.isEmpty())
    {
        ::unlink(m_part.constData());
        m_part.clear();
    }
    if (m_fd >= 0)
    {
        ::close(m_fd);
        m_fd = -1;
    }
}

void RemoveStalePartFiles(const QString& folder)
{
    const QStringList names =
        QDir(folder).entryList({kPartPrefix + u'*' + kPartSuffix}, QDir::Files | QDir::Hidden);
    for (const QString& name : names)
    {
        const QByteArray path = QFile::encodeName(QDir(folder).filePath(name));
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && SameFile(fd, path))
            ::unlink(path.constData());
        ::close(fd);
    }
}

bool SaveFileAtomically(const QString& path, QByteArrayView bytes, mode_t mode)
{
    const QString target = FinalTarget(path);
    const QByteArray name = QFile::encodeName(target);
    struct stat existing
    {
    };
    if (::stat(name.constData(), &existing) == 0)
    {
        if (::access(name.constData(), W_OK) != 0)
            return false;
        mode &= existing.st_mode & 0777;
    }
    CPartFile file(target, mode);
    return file.Write(bytes.data(), bytes.size()) && file.Sync() && file.Commit();
}
