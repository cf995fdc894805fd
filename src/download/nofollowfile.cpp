// SPDX-License-Identifier: GPL-3.0-or-later

#include "download/nofollowfile.h"

#include <fcntl.h>
#include <unistd.h>

// Turns the Qt mode into POSIX flags, opens the name itself, then hands the descriptor to file.
bool OpenWithoutFollowing(QFile& file, QIODevice::OpenMode mode)
{
    int flags = O_NOFOLLOW | O_CLOEXEC;
    if (mode & QIODevice::Append)
        flags |= O_WRONLY | O_APPEND | ((mode & QIODevice::ExistingOnly) ? 0 : O_CREAT);
    else if (mode & QIODevice::WriteOnly)
        flags |= O_WRONLY | O_CREAT | ((mode & QIODevice::Truncate) ? O_TRUNC : 0);
    else
        flags |= O_RDONLY;
    const int fd = ::open(QFile::encodeName(file.fileName()).constData(), flags, 0666);
    if (fd < 0)
        return false;
    // Truncate and ExistingOnly have already taken effect through the flags above.
    const QIODevice::OpenMode access = mode & (QIODevice::ReadWrite | QIODevice::Append);
    // The descriptor belongs to file only on success; after a failure it must be closed here.
    if (file.open(fd, access, QFileDevice::AutoCloseHandle))
        return true;
    ::close(fd);
    return false;
}
