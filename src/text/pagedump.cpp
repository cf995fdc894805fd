#include "text/pagedump.h"

#include <mutex>

#include <QFile>
#include <QSaveFile>

#include "text/codepage.h"

namespace
{

constexpr char kByteOrderMark[] = {'\xFF', '\xFE'};

std::mutex g_logMutex;

} // namespace

void DumpPageToLog(const QString& fileName, const QString& text)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(kByteOrderMark, sizeof kByteOrderMark);
    file.write(Utf16LeBytes(text));
    file.commit();
}

void AppendLogLine(const QString& fileName, const QString& line)
{
    std::lock_guard lock(g_logMutex);
    QFile file(fileName);
    if (!file.open(QIODevice::Append))
        return;
    QByteArray bytes;
    if (file.size() == 0)
        bytes = QByteArray(kByteOrderMark, sizeof kByteOrderMark);
    bytes += Utf16LeBytes(line + QStringLiteral("\r\n"));
    file.write(bytes);
}
