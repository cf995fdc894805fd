// SPDX-License-Identifier: GPL-3.0-or-later

#include "download/sidefiles.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "download/itemtask.h"
#include "tests/support/filebytes.h"
#include "tests/support/recordingport.h"
#include "text/codepage.h"

namespace
{

// Copies the string's UTF-16 units as raw bytes, two for each QChar, with no byte order mark and
// no terminator. The units keep the machine's own byte order, so the result is little-endian on a
// little-endian machine.
QByteArray Utf16Le(const QString& text)
{
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

class SideFilesTest : public testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so no test works with paths below a
    // folder that was not made.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    // Ends in a slash, so tests append a name directly.
    QString Folder() const { return m_dir.path() + u'/'; }

    QTemporaryDir m_dir;
    RecordingPort m_port;
};

TEST_F(SideFilesTest, EnsureSavePath_CreatesEveryLevelFromTheRoot)
{
    struct Case
    {
        QString given;    // below the test folder; %1 stands for the folder
        QString expected; // below the test folder, after normalising
    } cases[] = {
        {QStringLiteral("  %1a/b/c  "), QStringLiteral("a/b/c/")},
        {QStringLiteral("%1a/b/c/"), QStringLiteral("a/b/c/")},
        {QStringLiteral("%1x//y"), QStringLiteral("x//y/")},
        {QStringLiteral("\t%1新建文件夹/图片\r\n"), QStringLiteral("新建文件夹/图片/")},
    };
    for (const Case& c : cases)
    {
        // EnsureSavePath rewrites the path it is given: "  %1a/b/c  " comes back without the
        // blanks and with a closing slash. The second case names the folder the first one made, so
        // an existing folder counts as success too. A doubled slash inside the path stays in the
        // text.
        QString path = c.given.arg(Folder());
        EXPECT_TRUE(EnsureSavePath(m_port, path)) << c.given.toStdString();
        EXPECT_EQ(path, Folder() + c.expected);
        EXPECT_TRUE(QDir(path).exists()) << path.toStdString();
    }
    // The root already ends in its slash and must not gain a second one.
    QString root = QStringLiteral("/");
    EXPECT_TRUE(EnsureSavePath(m_port, root));
    EXPECT_EQ(root, QStringLiteral("/"));
    EXPECT_TRUE(m_port.Messages().isEmpty());
}

TEST_F(SideFilesTest, EnsureSavePath_ShowsTheLevelThatCannotBeMade)
{
    // A plain file takes the place where a folder is needed, so neither that path nor anything
    // below it can be made.
    WriteBytes(Folder() + QStringLiteral("file"), "x");
    for (const QString& below : {QStringLiteral("file"), QStringLiteral("file/sub/deeper")})
    {
        QString path = Folder() + below;
        EXPECT_FALSE(EnsureSavePath(m_port, path));
    }
    // For "file/sub/deeper" the message names "file", the first level that fails, and not the full
    // path asked for. Each call shows one message, so the same level appears twice.
    const QString level = Folder() + QStringLiteral("file");
    EXPECT_EQ(m_port.Messages(), QStringList({level, level}));
}

TEST_F(SideFilesTest, StampTime_SetsAccessAndModificationTimes)
{
    const QString file = Folder() + QStringLiteral("p.jpg");
    WriteBytes(file, "x");
    const std::int64_t time = 1000000000;
    StampFileTime(file, time);
    // Stamped after the file is written, because making an entry changes the folder's own
    // modification time. The extra 60 seconds tell the folder's stamp from the file's.
    StampFolderTime(Folder(), time + 60);
    struct stat fileStat
    {
    };
    struct stat folderStat
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &fileStat), 0);
    ASSERT_EQ(::stat(QFile::encodeName(Folder()).constData(), &folderStat), 0);
    EXPECT_EQ(fileStat.st_mtime, time);
    EXPECT_EQ(fileStat.st_atime, time);
    EXPECT_EQ(folderStat.st_mtime, time + 60);
    EXPECT_EQ(folderStat.st_atime, time + 60);

    // No time, or no file: nothing changes and nothing is made.
    StampFileTime(file, 0);
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &fileStat), 0);
    EXPECT_EQ(fileStat.st_mtime, time);
    StampFileTime(Folder() + QStringLiteral("missing.jpg"), time);
    EXPECT_FALSE(QFile::exists(Folder() + QStringLiteral("missing.jpg")));
}

TEST_F(SideFilesTest, DoneRecord_IsTheFirstAddressInUtf16)
{
    const QString record = Folder() + QStringLiteral("pic.xaj");
    EXPECT_EQ(ReadDoneRecord(Folder()), QString());

    // The old content is longer than the new record: the address has 25 characters, so 50 bytes,
    // against 64 here. Bytes left over from the old file would show in the comparison.
    WriteBytes(record, QByteArray(64, 'x'));
    const QString address = QStringLiteral("http://img.example/图1.jpg");
    WriteDoneRecord(address, Folder());
    EXPECT_EQ(ReadBytes(record), Utf16Le(address));
    EXPECT_EQ(ReadDoneRecord(Folder()), address);

    // An entry with an alternative address records the address fetched first.
    WriteDoneRecord(address + QStringLiteral("\r\nhttp://alt.example/1.jpg"), Folder());
    EXPECT_EQ(ReadBytes(record), Utf16Le(address));

    // A record is read up to its first line feed.
    WriteBytes(record, Utf16Le(QStringLiteral("http://a/1.jpg\nhttp://b/2.jpg")));
    EXPECT_EQ(ReadDoneRecord(Folder()), QStringLiteral("http://a/1.jpg"));

    // A folder that cannot hold the record is left alone.
    WriteDoneRecord(address, Folder() + QStringLiteral("missing/"));
    EXPECT_FALSE(QDir(Folder() + QStringLiteral("missing")).exists());
}

TEST_F(SideFilesTest, WriteThunderList_WritesGbkLines)
{
    const QString list = Folder() + QStringLiteral("标题.lst");
    // Again longer than what replaces it: the three lines take 26 + 30 + 26 = 82 bytes, so the
    // list must be cut to its new length.
    WriteBytes(list, QByteArray(200, 'x'));
    const QStringList addresses = {QStringLiteral("http://img.example/1.jpg"),
                                   QStringLiteral("http://img.example/图片2.jpg"),
                                   QStringLiteral("http://img.example/3.jpg")};
    WriteThunderList(list, addresses);

    QByteArray expected;
    for (const QString& address : addresses)
        expected += WideToGbk(address) + "\r\n";
    EXPECT_EQ(ReadBytes(list), expected);
    // The last address ends in a line break as well.
    EXPECT_EQ(expected.count("\r\n"), 3);
    // The expected text comes from WideToGbk itself, so these fixed bytes check the conversion
    // independently.
    EXPECT_TRUE(expected.contains("\xCD\xBC\xC6\xAC")); // 图片 in GBK
}

} // namespace
