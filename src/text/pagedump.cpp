#include "text/pagedump.h"

#include <QSaveFile>

void DumpPageToLog(const QString& fileName, const QString& text)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return;
    static constexpr char kByteOrderMark[] = {'\xFF', '\xFE'};
    file.write(kByteOrderMark, sizeof kByteOrderMark);
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
    {
        const char16_t unit = text[i].unicode();
        bytes[2 * i] = static_cast<char>(unit & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(unit >> 8);
    }
    file.write(bytes);
    file.commit();
}
