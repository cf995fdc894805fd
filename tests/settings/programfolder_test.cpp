// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings/programfolder.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "tests/support/filemode.h"

namespace
{

class ProgramFolderTest : public testing::Test
{
protected:
    QString Path(const QString& name) const { return m_dir.filePath(name); }
    QString Folder(const QString& name) const { return Path(name) + QLatin1Char('/'); }
    void MakeFolder(const QString& name) const { ASSERT_TRUE(QDir().mkpath(Path(name))); }
    void MakeFile(const QString& name) const
    {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    QTemporaryDir m_dir;
};

TEST_F(ProgramFolderTest, TheNamedFolderWinsThenAPortableFolderThenTheDataFolder)
{
    MakeFolder(QStringLiteral("portable"));
    MakeFile(QStringLiteral("portable/soft.dat"));
    MakeFolder(QStringLiteral("plain"));
    // A folder named soft.dat is no settings file.
    MakeFolder(QStringLiteral("odd/soft.dat"));
    const QString data = Path(QStringLiteral("data"));
    const QString named = Path(QStringLiteral("named"));
    const QString variable = Path(QStringLiteral("variable"));
    struct Case
    {
        QString option;
        QString variable;
        const char* current;
        QString expected;
    } cases[] = {
        {named, variable, "portable", Folder(QStringLiteral("named"))},
        {{}, variable, "portable", Folder(QStringLiteral("variable"))},
        {{}, {}, "portable", Folder(QStringLiteral("portable"))},
        {{}, {}, "plain", Folder(QStringLiteral("data"))},
        {{}, {}, "odd", Folder(QStringLiteral("data"))},
        // Relative names are taken from the current folder, and cleaned.
        {QStringLiteral("../named/./x/"), {}, "plain", Folder(QStringLiteral("named/x"))},
        {{}, QStringLiteral("sub"), "portable", Folder(QStringLiteral("portable/sub"))},
    };
    for (const Case& c : cases)
    {
        const ST_FOLDERPLACES places{c.option, c.variable, Path(QString::fromUtf8(c.current)),
                                     data};
        EXPECT_EQ(ChooseProgramFolder(places), c.expected)
            << c.option.toStdString() << " | " << c.variable.toStdString() << " | " << c.current;
    }
}

TEST_F(ProgramFolderTest, AMissingFolderIsMadeForItsOwnerAlone)
{
    const QString folder = Folder(QStringLiteral("share/kestrow"));
    EXPECT_EQ(MakeProgramFolder(folder), QString());
    ASSERT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(FileMode(Path(QStringLiteral("share/kestrow"))), 0700);

    // An existing folder is used as it stands.
    MakeFolder(QStringLiteral("shared"));
    ASSERT_EQ(::chmod(QFile::encodeName(Path(QStringLiteral("shared"))).constData(), 0750), 0);
    EXPECT_EQ(MakeProgramFolder(Folder(QStringLiteral("shared"))), QString());
    EXPECT_EQ(FileMode(Path(QStringLiteral("shared"))), 0750);
}

TEST_F(ProgramFolderTest, AFolderThatCannotBeMadeIsReported)
{
    MakeFile(QStringLiteral("taken"));
    EXPECT_FALSE(MakeProgramFolder(Folder(QStringLiteral("taken"))).isEmpty());
    EXPECT_FALSE(MakeProgramFolder(Folder(QStringLiteral("taken/below"))).isEmpty());
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("taken"))).isFile());
}

} // namespace
