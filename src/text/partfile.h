// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <sys/types.h>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// A file written under a temporary name beside its target and renamed over
// the target only when complete, so a failed write never leaves a partial
// file and never destroys an earlier file of that name. Removed unless
// committed.
//
// The temporary name is short and of one form (".kestrow-PID-N.part" in the
// target's folder), so it fits wherever the target's name fits, and the file
// is locked while it is written: a temporary file whose lock nobody holds was
// left by a writer that died, and RemoveStalePartFiles may delete it.
class CPartFile
{
public:
    // The file has the mode (narrowed by the umask) from its creation on.
    explicit CPartFile(const QString& strTargetPath, mode_t mode = 0666);
    ~CPartFile();
    CPartFile(const CPartFile&) = delete;
    CPartFile& operator=(const CPartFile&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    bool Write(const char* data, qsizetype count);
    // Puts the written bytes on the disk, so that a power cut after the
    // rename cannot leave the target empty or half written.
    bool Sync();
    // Renames the file over the target and closes it.
    bool Commit();
    // The system's error number of the step that failed (creating, writing
    // or putting the file in place); 0 while none has.
    int Error() const { return m_nError; }

private:
    void Discard();

    QByteArray m_target;
    QByteArray m_part;
    int m_fd = -1;
    int m_nError = 0;
};

// Deletes the temporary files that writers which died left in a folder (a
// power cut, a killed program); files that are being written stay.
void RemoveStalePartFiles(const QString& folder);

// Replaces the file at path with the bytes through a CPartFile, synced before
// the rename. A symbolic link is followed and stays; an existing file that is
// write-protected is kept as it is; the new file gets the mode, narrowed by
// the umask and by the mode of the file it replaces. False when the file was
// not replaced.
bool SaveFileAtomically(const QString& path, QByteArrayView bytes, mode_t mode = 0666);
