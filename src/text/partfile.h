#pragma once

#include <QByteArray>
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
    explicit CPartFile(const QString& strTargetPath);
    ~CPartFile();
    CPartFile(const CPartFile&) = delete;
    CPartFile& operator=(const CPartFile&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    bool Write(const char* data, qsizetype count);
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
