// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <sys/mount.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

// A file system of a few pages, for what a full disk does to a download.
// Mounting needs the right to mount (root, as in CI); without it IsReady()
// is false and the test skips itself.
class CSmallDisk
{
public:
    explicit CSmallDisk(int kilobytes)
    {
        const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0755";
        m_bMounted = ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs",
                             MS_NOSUID | MS_NODEV, options.constData()) == 0;
    }
    ~CSmallDisk()
    {
        if (m_bMounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    CSmallDisk(const CSmallDisk&) = delete;
    CSmallDisk& operator=(const CSmallDisk&) = delete;

    bool IsReady() const { return m_bMounted; }
    QString Path() const { return m_dir.path() + u'/'; }

private:
    QTemporaryDir m_dir;
    bool m_bMounted = false;
};
