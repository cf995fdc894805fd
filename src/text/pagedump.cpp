// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/pagedump.h"

#include <mutex>

#include <QFile>

#include "text/codepage.h"
#include "text/partfile.h"

namespace
{

std::mutex g_logMutex;

} // namespace

void DumpPageToLog(const QString& fileName, const QString& text)
{
    if (text.size() <= kMaxDumpChars)
    {
        SaveFileAtomically(fileName, Utf16LeBytes(text, true));
        return;
    }
    // A surrogate pair at the cut goes whole.
    QString kept =
        text.left(text[kMaxDumpChars - 1].isHighSurrogate() ? kMaxDumpChars - 1 : kMaxDumpChars);
    kept +=
        QStringLiteral("\r\n（页面共%1个字符，只保存了前1 MiB，其余已截去）\r\n").arg(text.size());
    SaveFileAtomically(fileName, Utf16LeBytes(kept, true));
}

void AppendLogLine(const QString& fileName, const QString& line)
{
    std::lock_guard lock(g_logMutex);
    QFile file(fileName);
    if (!file.open(QIODevice::Append))
        return;
    file.write(Utf16LeBytes(line + QStringLiteral("\r\n"), file.size() == 0));
}
