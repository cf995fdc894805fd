#include "text/pagedump.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(DumpPageToLog, WritesUtf16WithByteOrderMarkAndReplaces)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.err"));
    DumpPageToLog(path, QStringLiteral("first page, much longer than the second"));
    DumpPageToLog(path, QStringLiteral("a中"));
    EXPECT_EQ(ReadAll(path), QByteArray("\xFF\xFE"
                                        "a\0\x2D\x4E",
                                        6));
    DumpPageToLog(path, QString());
    EXPECT_EQ(ReadAll(path), QByteArray("\xFF\xFE"));
}

TEST(DumpPageToLog, UnwritablePlaceIsSilentlySkipped)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing/folder/log.err"));
    DumpPageToLog(path, QStringLiteral("page"));
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
