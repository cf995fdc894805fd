// SPDX-License-Identifier: GPL-3.0-or-later

#include "download/picturefixes.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "download/itemtask.h"
#include "tests/support/filebytes.h"

namespace
{

// Checks the repairs made to stored pictures, on real files in a temporary folder.
// DetectPictureType() looks at a file's first bytes, renames the file to the matching extension
// and changes the caller's path along with it. FixPictureFormat() does this for a list of names,
// and FixPictureOrder() then sets modification times by position in that list. The order matters,
// since the second step finds the files by the names the first one left.
const QByteArray kPng("\x89PNG\r\n\x1a\n", 8);
const QByteArray kJpeg("\xFF\xD8\xFF\xE0", 4);
const QByteArray kGif("GIF89a", 6);

// Gives whole seconds, the unit the order test counts in, or -1 if the file cannot be examined. A
// missing picture thus fails the time comparisons instead of passing unnoticed.
std::int64_t ModifiedTime(const QString& fileName)
{
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(fileName).constData(), &info) != 0)
        return -1;
    return info.st_mtime;
}

class PictureFixesTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    // Ends in a slash because the tests append file names to it directly.
    QString Folder() const { return m_dir.path() + u'/'; }

    QTemporaryDir m_dir;
};

TEST_F(PictureFixesTest, DetectPictureType_RenamesBySignature)
{
    // The byte arrays carry explicit lengths because many contain zero bytes, at which a plain
    // string would end. Close pairs mark the borders: 00 00 02 00 followed by 00 is .tga, but
    // followed by 01 it is .cur. The three bytes 00 00 02 count as the former once padded.
    struct Case
    {
        QByteArray head;
        const char* expected; // the new extension; nullptr: not renamed
    } cases[] = {
        {kJpeg, ".jpg"},
        {kPng, ".png"},
        {kGif, ".gif"},
        {QByteArray("BM\x36\x00", 4), ".bmp"},
        {QByteArray("\x00\x00\x02\x00\x00\x00\x00\x00", 8), ".tga"},
        {QByteArray("\x00\x00\x10\x00\x00", 5), ".tga"},
        {QByteArray("\x00\x00\x0A\x00\x00", 5), nullptr},
        {QByteArray("\x00\x00\x01\x00\x01\x00", 6), ".ico"},
        {QByteArray("\x00\x00\x02\x00\x01\x00", 6), ".cur"},
        {QByteArray("MM\x00\x2A", 4), ".tiff"},
        {QByteArray("II\x2A\x00", 4), ".tiff"},
        {QByteArray("RIFF....WEBP", 12), nullptr},
        // A short file is read as if padded with zero bytes.
        {QByteArray("\xFF\xD8", 2), ".jpg"},
        {QByteArray("\xFF", 1), nullptr},
        {QByteArray("\x00\x00\x02", 3), ".tga"},
        {QByteArray(), nullptr},
    };
    // A new stem per case keeps the files apart. With a shared one, the second .tga case would
    // meet the file of the first, and a rename onto an existing file is refused.
    int n = 0;
    for (const Case& c : cases)
    {
        const QString stem = Folder() + QString::number(++n);
        // No case expects .dat, so a recognised type always means a rename here.
        const QString original = stem + QStringLiteral(".dat");
        WriteBytes(original, c.head);
        QString path = original;
        const bool renamed = DetectPictureType(path);
        const QString expected =
            c.expected == nullptr ? original : stem + QString::fromLatin1(c.expected);
        EXPECT_EQ(renamed, c.expected != nullptr) << n;
        EXPECT_EQ(path, expected) << n;
        EXPECT_EQ(ReadBytes(expected), c.head) << n;
    }
}

// The file named 3.jpg holds PNG bytes and would become 3.png, but that name is taken. The extra
// bytes in the other file tell the two apart, so an overwrite or a swap would show.
TEST_F(PictureFixesTest, DetectPictureType_NeverReplacesAnotherFile)
{
    const QString stored = Folder() + QStringLiteral("3.jpg");
    const QString other = Folder() + QStringLiteral("3.png");
    const QByteArray otherContent = kPng + QByteArray("other picture");
    WriteBytes(stored, kPng);
    WriteBytes(other, otherContent);

    QString path = stored;
    EXPECT_FALSE(DetectPictureType(path));
    EXPECT_EQ(path, stored);
    EXPECT_EQ(ReadBytes(stored), kPng);
    EXPECT_EQ(ReadBytes(other), otherContent);
}

// In "a.b/pic" the last dot belongs to the folder, so .jpg is appended to the file name and the
// folder part stays whole. In "a.b/.jpeg" the entire name counts as the extension and is replaced.
// A name that is already right returns false.
TEST_F(PictureFixesTest, DetectPictureType_LooksForTheExtensionInTheFileNameOnly)
{
    ASSERT_TRUE(QDir().mkdir(Folder() + QStringLiteral("a.b")));
    struct Case
    {
        QString name;
        QString expected;
    } cases[] = {
        {QStringLiteral("a.b/pic"), QStringLiteral("a.b/pic.jpg")},
        {QStringLiteral("a.b/.jpeg"), QStringLiteral("a.b/.jpg")},
        {QStringLiteral("same.jpg"), QStringLiteral("same.jpg")},
    };
    for (const Case& c : cases)
    {
        WriteBytes(Folder() + c.name, kJpeg);
        QString path = Folder() + c.name;
        EXPECT_EQ(DetectPictureType(path), c.name != c.expected) << c.name.toStdString();
        EXPECT_EQ(path, Folder() + c.expected);
        EXPECT_EQ(ReadBytes(path), kJpeg);
    }
    // A path without a file and a path to a folder are both refused.
    QString missing = Folder() + QStringLiteral("missing.jpg");
    EXPECT_FALSE(DetectPictureType(missing));
    QString folder = Folder() + QStringLiteral("a.b");
    EXPECT_FALSE(DetectPictureType(folder));
    EXPECT_EQ(folder, Folder() + QStringLiteral("a.b"));
}

// The format fix renames the pictures and the task follows, so that the
// order fix then stamps each picture under its new name, one minute apart.
TEST_F(PictureFixesTest, FixPictureFormatThenOrder_FollowTheNewNames)
{
    // A second folder shows that an absolute name is used as it is and not joined to Folder().
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString absolute = elsewhere.path() + QStringLiteral("/abs.jpg");
    WriteBytes(Folder() + QStringLiteral("3.jpg"), kPng);
    WriteBytes(Folder() + QStringLiteral("4.png"), kJpeg);
    WriteBytes(Folder() + QStringLiteral("5.gif"), kGif);
    WriteBytes(absolute, kPng);
    // 6.jpg is never written: a name without a file must keep its text and its place in the list.
    QStringList names = {QStringLiteral("3.jpg"), QStringLiteral("4.png"), QStringLiteral("5.gif"),
                         QStringLiteral("6.jpg"), absolute};

    FixPictureFormat(names, Folder());
    const QString absoluteRenamed = elsewhere.path() + QStringLiteral("/abs.png");
    const QStringList expected = {QStringLiteral("3.png"), QStringLiteral("4.jpg"),
                                  QStringLiteral("5.gif"), QStringLiteral("6.jpg"),
                                  absoluteRenamed};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(ReadBytes(Folder() + QStringLiteral("3.png")), kPng);
    EXPECT_FALSE(QFile::exists(Folder() + QStringLiteral("3.jpg")));
    EXPECT_EQ(ReadBytes(absoluteRenamed), kPng);

    // The first picture is stamped with the current time, which is not known exactly, so it is
    // enclosed between two clock readings. The other stamps are measured from it.
    const std::int64_t before = QDateTime::currentSecsSinceEpoch();
    FixPictureOrder(names, Folder());
    const std::int64_t after = QDateTime::currentSecsSinceEpoch();
    const std::int64_t first = ModifiedTime(Folder() + QStringLiteral("3.png"));
    EXPECT_GE(first, before);
    EXPECT_LE(first, after);
    EXPECT_EQ(ModifiedTime(Folder() + QStringLiteral("4.jpg")), first - 60);
    EXPECT_EQ(ModifiedTime(Folder() + QStringLiteral("5.gif")), first - 120);
    EXPECT_FALSE(QFile::exists(Folder() + QStringLiteral("6.jpg")));
    // The missing 6.jpg still uses up its minute: the absolute name has index 4, so its stamp is 4
    // * 60 = 240 seconds before the first, not 180.
    EXPECT_EQ(ModifiedTime(absoluteRenamed), first - 240);
}

} // namespace
