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
    SaveFileAtomically(fileName, Utf16LeBytes(text, true));
}

void AppendLogLine(const QString& fileName, const QString& line)
{
    std::lock_guard lock(g_logMutex);
    QFile file(fileName);
    if (!file.open(QIODevice::Append))
        return;
    file.write(Utf16LeBytes(line + QStringLiteral("\r\n"), file.size() == 0));
}
