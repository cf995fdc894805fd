// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/pagedump.h"

#include <sys/stat.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "text/logsecrets.h"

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

QString FileText(const QString& path)
{
    const QByteArray bytes = ReadAll(path);
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                              std::max<qsizetype>(bytes.size() - 2, 0) / 2);
}

mode_t FileMode(const QString& path)
{
    struct stat info
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 0777 : 0;
}

// A refusal that echoes the request keeps none of its cookies or tokens in
// a dump or a log line, in any form it echoes them; the values the secret
// source names go wherever they stand, short ones stay.
TEST(DumpPageToLog, CookieAndTokenValuesNeverReachTheFile)
{
    QTemporaryDir dir;
    SetSecretValueSource([] { return QList<QByteArray>{"login-4711-value", "1"}; });
    const QString page = QStringLiteral(
        "<pre>GET /item.htm HTTP/1.1\r\nCookie: cookie2=c00k1e2; _m_h5_tk=tk-9f8e_1700\r\n"
        "Host: item.taobao.com\r\nset-cookie: isg=BA77\r\n</pre><script>var echo = "
        "{\"Cookie\": \"t=zz99aa\", \"_tb_token_\":\"e3a1b2\"};</script>"
        "<p>aria2 said token:s3cret-rpc</p><table><tr><td>Cookie</td><td>login-4711-value</td>"
        "</tr></table><p>page 1 of 1</p>");
    const QString dump = dir.filePath(QStringLiteral("log.err"));
    const QString lines = dir.filePath(QStringLiteral("lines.err"));
    DumpPageToLog(dump, page);
    AppendLogLine(lines, page);
    SetSecretValueSource({});
    for (const QString& path : {dump, lines})
    {
        const QString text = FileText(path);
        for (const char* secret :
             {"c00k1e2", "tk-9f8e_1700", "BA77", "zz99aa", "e3a1b2", "s3cret-rpc", "login-4711"})
            EXPECT_FALSE(text.contains(QString::fromLatin1(secret)))
                << secret << " in " << path.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Host: item.taobao.com")));
        EXPECT_TRUE(text.contains(QStringLiteral("page 1 of 1")));
    }
}

// The files users send on are readable by their owner alone, and a file an
// earlier version left readable by all is narrowed.
TEST(DumpPageToLog, TheFilesAreTheOwnersAlone)
{
    QTemporaryDir dir;
    const QString dump = dir.filePath(QStringLiteral("log.err"));
    const QString lines = dir.filePath(QStringLiteral("lines.err"));
    DumpPageToLog(dump, QStringLiteral("page"));
    AppendLogLine(lines, QStringLiteral("line"));
    EXPECT_EQ(FileMode(dump), 0600u);
    EXPECT_EQ(FileMode(lines), 0600u);
    for (const QString& path : {dump, lines})
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
    DumpPageToLog(dump, QStringLiteral("page"));
    AppendLogLine(lines, QStringLiteral("line"));
    EXPECT_EQ(FileMode(dump), 0600u);
    EXPECT_EQ(FileMode(lines), 0600u);
}

TEST(DumpPageToLog, UnwritablePlaceIsSilentlySkipped)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing/folder/log.err"));
    DumpPageToLog(path, QStringLiteral("page"));
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
