// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// An exclusive lock on a file beside a shared file, held from construction
// to destruction, so that processes that read, change and write the shared
// file take turns. The lock file is made owner-only when missing; a link in
// its place is never followed. Locking waits for the holder.
class CFileLock
{
public:
    explicit CFileLock(const QString& strLockPath);
    ~CFileLock();
    CFileLock(const CFileLock&) = delete;
    CFileLock& operator=(const CFileLock&) = delete;

    // False when the lock file could not be opened or locked: the caller
    // goes on without the other processes' turn-taking.
    bool IsHeld() const { return m_bHeld; }

private:
    int m_fd = -1;
    bool m_bHeld = false;
};
