// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/partfile.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "tests/support/filebytes.h"
#include "tests/support/smalldisk.h"

namespace
{

// Checks CPartFile, which gathers bytes in a temporary file and gives them the target's name at
// Commit, and SaveFileAtomically, which does a whole save in one call. Each test works in a
// temporary folder of its own and compares the folder's listing as well as the file's bytes. The
// rule behind the tests is that a save either puts the full new content in place or leaves the
// earlier file as it was, with no temporary file left behind.
class PartFileTest : public testing::Test
{
protected:
    QString Path(const QString& name) const { return m_dir.path() + u'/' + name; }
    // Temporary files begin with a dot, so without QDir::Hidden a leftover would go unnoticed.
    // Sorting by name gives the comparisons a fixed order.
    QStringList Entries() const
    {
        return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    QTemporaryDir m_dir;
};

// Keeps only the permission bits. A file that cannot be examined gives 0, which matches none of
// the expected modes.
mode_t ModeOf(const QString& path)
{
    struct stat info
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 0777 : 0;
}

// The temporary name is short, so every name the file system holds can be
// stored, and a name it cannot hold fails with the system's reason.
TEST_F(PartFileTest, NamesUpToTheFileSystemLimitAreStored)
{
    // The character takes three bytes in UTF-8, so 83 of them make 249, and "ab.jpg" adds 6. The
    // limit counts bytes, not characters.
    const QString longest =
        QStringLiteral("女").repeated(83) + QStringLiteral("ab.jpg"); // 255 bytes
    ASSERT_EQ(longest.toUtf8().size(), 255);
    {
        CPartFile file(Path(longest));
        ASSERT_TRUE(file.IsOpen());
        ASSERT_TRUE(file.Write("picture", 7));
        EXPECT_TRUE(file.Commit());
    }
    EXPECT_EQ(Entries(), QStringList{longest});
    EXPECT_EQ(ReadBytes(Path(longest)), QByteArray("picture"));

    // At 256 bytes the name is one too long. Opening and writing still work because they touch
    // only the temporary name; the long one first matters at Commit.
    const QString tooLong = QStringLiteral("x") + longest;
    CPartFile file(Path(tooLong));
    ASSERT_TRUE(file.IsOpen());
    ASSERT_TRUE(file.Write("picture", 7));
    EXPECT_FALSE(file.Commit());
    EXPECT_EQ(file.Error(), ENAMETOOLONG);
    // The writer is still in scope here, so the failed Commit itself must have removed the
    // temporary file, not the destructor.
    EXPECT_EQ(Entries(), QStringList{longest});
}

TEST_F(PartFileTest, AFileNotCommittedLeavesTheEarlierOneAsItWas)
{
    WriteBytes(Path(QStringLiteral("a.jpg")), "earlier");
    {
        // The block ends without a Commit, so the destructor has to discard the four bytes.
        CPartFile file(Path(QStringLiteral("a.jpg")));
        ASSERT_TRUE(file.Write("half", 4));
    }
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("a.jpg")});
    EXPECT_EQ(ReadBytes(Path(QStringLiteral("a.jpg"))), QByteArray("earlier"));

    // The temporary file belongs in the target's folder, so a missing folder shows at
    // construction, before anything is written.
    CPartFile missingFolder(Path(QStringLiteral("no/such/folder.jpg")));
    EXPECT_FALSE(missingFolder.IsOpen());
    EXPECT_EQ(missingFolder.Error(), ENOENT);
}

// What a killed program left goes; what a live writer holds, and every other
// file, stays.
TEST_F(PartFileTest, OnlyStaleTemporaryFilesAreRemoved)
{
    const QString stale = QStringLiteral(".kestrow-4242-7.part");
    // Only this name has both the prefix and the ending of a temporary file; each of the next two
    // has just one of them and must be kept.
    WriteBytes(Path(stale), "");
    WriteBytes(Path(QStringLiteral("photo.part")), "mine");
    WriteBytes(Path(QStringLiteral(".kestrow-notes")), "mine");
    CPartFile live(Path(QStringLiteral("live.jpg")));
    ASSERT_TRUE(live.IsOpen());
    ASSERT_TRUE(live.Write("live", 4));
    // The three files written above and the temporary file of the live writer.
    ASSERT_EQ(Entries().size(), 4);

    RemoveStalePartFiles(m_dir.path());
    QStringList left = Entries();
    EXPECT_FALSE(left.contains(stale));
    EXPECT_TRUE(left.contains(QStringLiteral("photo.part")));
    EXPECT_TRUE(left.contains(QStringLiteral(".kestrow-notes")));
    EXPECT_EQ(left.size(), 3);

    // Committing after the cleanup shows that the live writer's temporary file was not taken away
    // from under it.
    EXPECT_TRUE(live.Commit());
    EXPECT_EQ(ReadBytes(Path(QStringLiteral("live.jpg"))), QByteArray("live"));
}

// The temporary file has the mode from its creation on, so owner-only bytes
// are never readable by others; a replaced file passes on no more rights
// than it had.
TEST_F(PartFileTest, SavedFilesGetTheModeFromTheStart)
{
    // The mask belongs to the whole process. It is fixed so the expected modes do not depend on
    // the caller's setting, and put back at the end.
    const mode_t savedMask = ::umask(022);
    {
        CPartFile part(Path(QStringLiteral("cookies.txt")), 0600);
        ASSERT_TRUE(part.IsOpen());
        // Before Commit the folder holds only the temporary file, so the first entry is the one
        // whose mode is wanted.
        ASSERT_EQ(Entries().size(), 1);
        EXPECT_EQ(ModeOf(Path(Entries().first())), 0600u);
    }
    // The mask turns 0666 into 0644. With an earlier file, only the rights both sides grant
    // remain: 0640 and 0644 give 0640, and 0600 and 0644 give 0600.
    struct Case
    {
        mode_t earlier; // 0: no earlier file
        mode_t mode;
        mode_t expected;
    } cases[] = {
        {0, 0600, 0600},    {0644, 0600, 0600}, {0, 0666, 0644},
        {0640, 0666, 0640}, {0600, 0644, 0600},
    };
    const QString path = Path(QStringLiteral("soft.dat"));
    for (const Case& c : cases)
    {
        QFile::remove(path);
        if (c.earlier != 0)
        {
            WriteBytes(path, "earlier");
            // Unlike file creation, chmod is not subject to the mask, so the earlier file gets
            // exactly the mode of the case.
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), c.earlier), 0);
        }
        EXPECT_TRUE(SaveFileAtomically(path, "new", c.mode));
        EXPECT_EQ(ReadBytes(path), QByteArray("new"));
        EXPECT_EQ(ModeOf(path), c.expected) << std::oct << c.earlier << ' ' << c.mode;
        EXPECT_EQ(Entries(), QStringList{QStringLiteral("soft.dat")});
    }
    ::umask(savedMask);
}

// A symbolic link stays a link and its file gets the bytes; a folder of the
// target's name, or a missing folder, is not written.
TEST_F(PartFileTest, SaveFollowsLinksAndLeavesFoldersAlone)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("real")));
    const QString real = Path(QStringLiteral("real/soft.dat"));
    WriteBytes(real, "earlier");
    ASSERT_TRUE(QFile::link(real, Path(QStringLiteral("soft.dat"))));
    EXPECT_TRUE(SaveFileAtomically(Path(QStringLiteral("soft.dat")), "new"));
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("soft.dat"))).isSymLink());
    EXPECT_EQ(ReadBytes(real), QByteArray("new"));

    EXPECT_FALSE(SaveFileAtomically(Path(QStringLiteral("real")), "new"));
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("real"))).isDir());
    EXPECT_FALSE(SaveFileAtomically(Path(QStringLiteral("missing/soft.dat")), "new"));
    EXPECT_EQ(QDir(Path(QStringLiteral("real"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("soft.dat")});
}

TEST_F(PartFileTest, AFailedSaveLeavesTheEarlierFile)
{
    CSmallDisk disk(8);
    if (!disk.IsReady())
        GTEST_SKIP() << "no right to mount a small file system";
    const QString path = disk.Path() + QStringLiteral("soft.dat");
    WriteBytes(path, "earlier");
    // The few earlier bytes fit on the small disk; this save is the one that must fail for want of
    // room.
    EXPECT_FALSE(SaveFileAtomically(path, QByteArray(64 * 1024, 'x')));
    EXPECT_EQ(ReadBytes(path), QByteArray("earlier"));
    EXPECT_EQ(QDir(disk.Path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("soft.dat")});
}

TEST_F(PartFileTest, AWriteProtectedFileIsNotReplaced)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "every file is writable for root";
    const QString path = Path(QStringLiteral("soft.dat"));
    WriteBytes(path, "earlier");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    // The folder itself is still writable, so the system would allow a rename over the file. The
    // refusal has to come from the file's own mode.
    EXPECT_FALSE(SaveFileAtomically(path, "new"));
    EXPECT_EQ(ReadBytes(path), QByteArray("earlier"));
}

} // namespace
