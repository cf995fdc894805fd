#include "text/partfile.h"

#include <cerrno>

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "tests/support/filebytes.h"

namespace
{

class PartFileTest : public testing::Test
{
protected:
    QString Path(const QString& name) const { return m_dir.path() + u'/' + name; }
    QStringList Entries() const
    {
        return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    QTemporaryDir m_dir;
};

// The temporary name is short, so every name the file system holds can be
// stored, and a name it cannot hold fails with the system's reason.
TEST_F(PartFileTest, NamesUpToTheFileSystemLimitAreStored)
{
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

    const QString tooLong = QStringLiteral("x") + longest;
    CPartFile file(Path(tooLong));
    ASSERT_TRUE(file.IsOpen());
    ASSERT_TRUE(file.Write("picture", 7));
    EXPECT_FALSE(file.Commit());
    EXPECT_EQ(file.Error(), ENAMETOOLONG);
    EXPECT_EQ(Entries(), QStringList{longest});
}

TEST_F(PartFileTest, AFileNotCommittedLeavesTheEarlierOneAsItWas)
{
    WriteBytes(Path(QStringLiteral("a.jpg")), "earlier");
    {
        CPartFile file(Path(QStringLiteral("a.jpg")));
        ASSERT_TRUE(file.Write("half", 4));
    }
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("a.jpg")});
    EXPECT_EQ(ReadBytes(Path(QStringLiteral("a.jpg"))), QByteArray("earlier"));

    CPartFile missingFolder(Path(QStringLiteral("no/such/folder.jpg")));
    EXPECT_FALSE(missingFolder.IsOpen());
    EXPECT_EQ(missingFolder.Error(), ENOENT);
}

// What a killed program left goes; what a live writer holds, and every other
// file, stays.
TEST_F(PartFileTest, OnlyStaleTemporaryFilesAreRemoved)
{
    const QString stale = QStringLiteral(".kestrow-4242-7.part");
    WriteBytes(Path(stale), "");
    WriteBytes(Path(QStringLiteral("photo.part")), "mine");
    WriteBytes(Path(QStringLiteral(".kestrow-notes")), "mine");
    CPartFile live(Path(QStringLiteral("live.jpg")));
    ASSERT_TRUE(live.IsOpen());
    ASSERT_TRUE(live.Write("live", 4));
    ASSERT_EQ(Entries().size(), 4);

    RemoveStalePartFiles(m_dir.path());
    QStringList left = Entries();
    EXPECT_FALSE(left.contains(stale));
    EXPECT_TRUE(left.contains(QStringLiteral("photo.part")));
    EXPECT_TRUE(left.contains(QStringLiteral(".kestrow-notes")));
    EXPECT_EQ(left.size(), 3);

    EXPECT_TRUE(live.Commit());
    EXPECT_EQ(ReadBytes(Path(QStringLiteral("live.jpg"))), QByteArray("live"));
}

} // namespace
