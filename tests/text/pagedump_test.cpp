// SPDX-License-Identifier: GPL-3.0-or-later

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

// A page of any size leaves a dump of at most its first MiB and a line that
// says the rest was cut; a surrogate pair at the cut goes whole.
TEST(DumpPageToLog, AHugePageKeepsItsFirstMiB)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.err"));
    QString page = QString(kMaxDumpChars - 1, u'p') + QString::fromUtf16(u"\U0001F600");
    page += QString(3 * kMaxDumpChars, u'q');
    DumpPageToLog(path, page);
    const QByteArray dump = ReadAll(path);
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(dump.constData() + 2),
                                            (dump.size() - 2) / 2);
    EXPECT_TRUE(text.startsWith(QString(kMaxDumpChars - 1, u'p') + QStringLiteral("\r\n")));
    EXPECT_FALSE(text.contains(u'q'));
    EXPECT_TRUE(text.contains(QString::number(page.size())));
    EXPECT_LT(dump.size(), 2 * kMaxDumpChars + 200);

    const QString exact(kMaxDumpChars, u'x');
    DumpPageToLog(path, exact);
    EXPECT_EQ(ReadAll(path).size(), 2 + 2 * kMaxDumpChars);
}

TEST(DumpPageToLog, UnwritablePlaceIsSilentlySkipped)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing/folder/log.err"));
    DumpPageToLog(path, QStringLiteral("page"));
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
