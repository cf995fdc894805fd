// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/pagedump.h"

#include <mutex>

#include <QFile>

#include "text/codepage.h"
#include "text/logsecrets.h"
#include "text/partfile.h"

namespace
{

std::mutex g_logMutex;

// The files are sent to others and may hold what a page showed of the
// user's account: only their owner may read them.
constexpr mode_t kLogMode = 0600;
constexpr QFileDevice::Permissions kLogPermissions =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner;

} // namespace

void DumpPageToLog(const QString& fileName, const QString& text)
{
    if (text.size() <= kMaxDumpChars)
    {
        SaveFileAtomically(fileName, Utf16LeBytes(WithoutSecrets(text), true), kLogMode);
        return;
    }
    // A surrogate pair at the cut goes whole.
    QString kept =
        text.left(text[kMaxDumpChars - 1].isHighSurrogate() ? kMaxDumpChars - 1 : kMaxDumpChars);
    kept = WithoutSecrets(std::move(kept));
    kept +=
        QStringLiteral("\r\n（页面共%1个字符，只保存了前1 MiB，其余已截去）\r\n").arg(text.size());
    SaveFileAtomically(fileName, Utf16LeBytes(kept, true), kLogMode);
}

void AppendLogLine(const QString& fileName, const QString& line)
{
    std::lock_guard lock(g_logMutex);
    QFile file(fileName);
    if (!file.open(QIODevice::Append, kLogPermissions))
        return;
    // A log file that others may read is narrowed to its owner.
    if ((file.permissions() &
         ~(kLogPermissions | QFileDevice::ReadUser | QFileDevice::WriteUser)) != 0)
        file.setPermissions(kLogPermissions);
    file.write(Utf16LeBytes(WithoutSecrets(line) + QStringLiteral("\r\n"), file.size() == 0));
}
