#pragma once

#include <QByteArray>
#include <QString>

// A file written under a temporary name beside its target and renamed over
// the target only when complete, so a failed write never leaves a partial
// file and never destroys an earlier file of that name. Removed unless
// committed.
class CPartFile
{
public:
    explicit CPartFile(const QString& strTargetPath);
    ~CPartFile();
    CPartFile(const CPartFile&) = delete;
    CPartFile& operator=(const CPartFile&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    bool Write(const char* data, qsizetype count);
    // Closes the file and renames it over the target.
    bool Commit();

private:
    void Discard();

    QByteArray m_target;
    QByteArray m_part;
    int m_fd = -1;
};
