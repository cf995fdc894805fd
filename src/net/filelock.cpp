// SPDX-License-Identifier: GPL-3.0-or-later

#include "net/filelock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include <QFile>

CFileLock::CFileLock(const QString& strLockPath)
{
    const QByteArray path = QFile::encodeName(strLockPath);
    m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_fd < 0)
        return;
    int result = 0;
    do
        result = ::flock(m_fd, LOCK_EX);
    while (result != 0 && errno == EINTR);
    m_bHeld = result == 0;
}

CFileLock::~CFileLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}
