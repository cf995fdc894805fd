// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings/softdata.h"

#include <cstring>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

class SoftDataTest : public testing::Test
{
protected:
    QString AppDir() const { return m_dir.path() + QLatin1Char('/'); }
    QString FilePath() const { return SoftDataPath(AppDir()); }

    void WriteFile(const QByteArray& bytes) const
    {
        QFile file(FilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray ReadFile() const
    {
        QFile file(FilePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static void PutU16(QByteArray& bytes, int offset, std::uint16_t value)
    {
        bytes[offset] = static_cast<char>(value & 0xFF);
        bytes[offset + 1] = static_cast<char>(value >> 8);
    }

    static void PutText(QByteArray& bytes, int offset, QStringView text)
    {
        for (qsizetype i = 0; i < text.size(); ++i)
            PutU16(bytes, offset + static_cast<int>(2 * i), text[i].unicode());
    }

    QTemporaryDir m_dir;
    ST_SOFTDATA m_settings;
};

TEST_F(SoftDataTest, MissingFileIsCreatedWithTheDefaultsOfANewFile)
{
    EXPECT_EQ(LoadSettings(m_settings, AppDir()), SettingsOrigin::NewFile);
    EXPECT_EQ(QFileInfo(FilePath()).size(), 19808);
    for (const ST_DOWNSET& slot : m_settings.downSet)
    {
        EXPECT_EQ(slot.nThreads, 5);
        EXPECT_EQ(slot.nTimeout, 30);
        EXPECT_EQ(slot.nMinKB, 0);
        EXPECT_EQ(slot.nMaxKB, 0);
    }
    EXPECT_EQ(m_settings.saveSet[11].wFlags, SAVE_FIXORDER);
    EXPECT_EQ(m_settings.saveSet[7].wFlags, SAVE_YUPOOBIG | SAVE_FIXORDER);
    EXPECT_EQ(m_settings.saveSet[16].wFlags, SAVE_FIXORDER);
    EXPECT_EQ(m_settings.saveSet[8].nNameMode, 1);
    EXPECT_EQ(FieldText(m_settings.saveSet[17].szPrefix), QStringLiteral("?2) "));
    EXPECT_EQ(m_settings.saveSet[0].wFlags, 0);
    EXPECT_EQ(FieldText(m_settings.szUrlHistory[0]), QString());

    const QByteArray bytes = ReadFile();
    ASSERT_EQ(bytes.size(), 19808);
    EXPECT_EQ(std::memcmp(bytes.constData(), &m_settings, sizeof m_settings), 0);
}

TEST_F(SoftDataTest, FileOfTheSharedLayoutLoadsFieldByFieldAndSavesUnchanged)
{
    // A file laid out byte by byte: slot 11 of both records, the first entry
    // of each history and an unassigned flag bit that must survive.
    QByteArray bytes(19808, '\0');
    for (int slot = 0; slot < 24; ++slot)
    {
        PutU16(bytes, slot * 8 + 4, 5);
        PutU16(bytes, slot * 8 + 6, 30);
    }
    PutU16(bytes, 11 * 8 + 0, 20);
    PutU16(bytes, 11 * 8 + 2, 900);
    PutU16(bytes, 11 * 8 + 4, 15);
    PutU16(bytes, 11 * 8 + 6, 10);
    const int save11 = 192 + 11 * 484;
    PutText(bytes, save11 + 0, u"前缀");
    PutText(bytes, save11 + 80, u"_后缀");
    PutText(bytes, save11 + 160, u"a|b");
    PutText(bytes, save11 + 240, u"c|d");
    PutText(bytes, save11 + 320, u"[?9]");
    PutText(bytes, save11 + 400, u"_done");
    PutU16(bytes, save11 + 480, SAVE_SKIPDONE | SAVE_DESCONLY | 0x8000);
    bytes[save11 + 482] = 2;
    bytes[save11 + 483] = 1;
    PutText(bytes, 11808, u"https://shop1.taobao.com/");
    PutText(bytes, 15808 + 800, u"/home/user/图片/");
    WriteFile(bytes);

    EXPECT_EQ(LoadSettings(m_settings, AppDir()), SettingsOrigin::Loaded);
    EXPECT_EQ(m_settings.downSet[11].nMinKB, 20);
    EXPECT_EQ(m_settings.downSet[11].nMaxKB, 900);
    EXPECT_EQ(m_settings.downSet[11].nThreads, 15);
    EXPECT_EQ(m_settings.downSet[11].nTimeout, 10);
    const ST_SAVESET& save = m_settings.saveSet[11];
    EXPECT_EQ(FieldText(save.szPrefix), QStringLiteral("前缀"));
    EXPECT_EQ(FieldText(save.szSuffix), QStringLiteral("_后缀"));
    EXPECT_EQ(FieldText(save.szReplaceFrom), QStringLiteral("a|b"));
    EXPECT_EQ(FieldText(save.szReplaceTo), QStringLiteral("c|d"));
    EXPECT_EQ(FieldText(save.szAlbumPrefix), QStringLiteral("[?9]"));
    EXPECT_EQ(FieldText(save.szAlbumSuffix), QStringLiteral("_done"));
    EXPECT_EQ(save.wFlags, SAVE_SKIPDONE | SAVE_DESCONLY | 0x8000);
    EXPECT_EQ(save.nNameMode, 2);
    EXPECT_EQ(save.nAlbumMode, 1);
    EXPECT_EQ(FieldText(m_settings.szUrlHistory[0]), QStringLiteral("https://shop1.taobao.com/"));
    EXPECT_EQ(FieldText(m_settings.szPathHistory[1]), QStringLiteral("/home/user/图片/"));
    // An existing file never gets the defaults of a new one.
    EXPECT_EQ(m_settings.saveSet[7].wFlags, 0);
    EXPECT_EQ(FieldText(m_settings.saveSet[17].szPrefix), QString());

    EXPECT_EQ(ReadFile(), bytes);
}

TEST_F(SoftDataTest, OutOfRangeParametersAreRepairedAndWrittenBack)
{
    struct Case
    {
        std::uint16_t threads, timeout, expectedThreads, expectedTimeout;
    } cases[] = {
        {15, 10, 15, 10}, {16, 9, 5, 30}, {0, 0, 5, 30}, {1, 65535, 1, 65535}, {65535, 11, 5, 11},
    };
    for (const Case& c : cases)
    {
        QByteArray bytes(19808, '\0');
        PutU16(bytes, 11 * 8 + 4, c.threads);
        PutU16(bytes, 11 * 8 + 6, c.timeout);
        WriteFile(bytes);
        LoadSettings(m_settings, AppDir());
        EXPECT_EQ(m_settings.downSet[11].nThreads, c.expectedThreads);
        EXPECT_EQ(m_settings.downSet[11].nTimeout, c.expectedTimeout);
        const QByteArray written = ReadFile();
        EXPECT_EQ(static_cast<unsigned char>(written[11 * 8 + 4]), c.expectedThreads & 0xFF);
        EXPECT_EQ(static_cast<unsigned char>(written[11 * 8 + 6]), c.expectedTimeout & 0xFF);
    }
}

TEST_F(SoftDataTest, ShortFileLeavesTheTailZeroAndLongFileIsCut)
{
    QByteArray bytes(100, '\0');
    for (int i = 0; i < 100; i += 2)
        PutU16(bytes, i, 12);
    WriteFile(bytes);
    EXPECT_EQ(LoadSettings(m_settings, AppDir()), SettingsOrigin::Loaded);
    for (int slot = 0; slot < 12; ++slot)
    {
        EXPECT_EQ(m_settings.downSet[slot].nMinKB, 12);
        EXPECT_EQ(m_settings.downSet[slot].nThreads, 12);
        EXPECT_EQ(m_settings.downSet[slot].nTimeout, 12);
    }
    EXPECT_EQ(m_settings.downSet[12].nMinKB, 12);
    EXPECT_EQ(m_settings.downSet[12].nMaxKB, 12);
    EXPECT_EQ(m_settings.downSet[12].nThreads, 5);
    EXPECT_EQ(m_settings.downSet[13].nMinKB, 0);
    EXPECT_EQ(m_settings.saveSet[11].wFlags, 0);
    EXPECT_EQ(QFileInfo(FilePath()).size(), 19808);

    WriteFile(QByteArray(30000, '\x01'));
    LoadSettings(m_settings, AppDir());
    EXPECT_EQ(m_settings.downSet[0].nMinKB, 0x0101);
    EXPECT_EQ(QFileInfo(FilePath()).size(), 19808);
}

TEST_F(SoftDataTest, UnreadableFileIsNeverReplaced)
{
    // The file opens, but reading it fails.
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), FilePath()));
    EXPECT_EQ(LoadSettings(m_settings, AppDir()), SettingsOrigin::ReadFailed);
    EXPECT_TRUE(QFileInfo(FilePath()).isSymLink());
    EXPECT_EQ(m_settings.downSet[11].nThreads, 5);
}

TEST_F(SoftDataTest, SaveReplacesTheFileWholeAndLeavesNoTemporaryFile)
{
    LoadSettings(m_settings, AppDir());
    m_settings.saveSet[11].wFlags = SAVE_OPENFOLDER;
    ASSERT_TRUE(SaveSettings(m_settings, AppDir()));
    const QByteArray bytes = ReadFile();
    ASSERT_EQ(bytes.size(), 19808);
    EXPECT_EQ(static_cast<unsigned char>(bytes[192 + 11 * 484 + 480]), SAVE_OPENFOLDER);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("soft.dat")});

    EXPECT_FALSE(SaveSettings(m_settings, AppDir() + QStringLiteral("missing/")));
}

TEST_F(SoftDataTest, SettingsFileThatIsAFolderIsLeftAlone)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("soft.dat")));
    LoadSettings(m_settings, AppDir());
    EXPECT_EQ(m_settings.downSet[11].nThreads, 5);
    EXPECT_TRUE(QFileInfo(FilePath()).isDir());
}

TEST(PushHistory, KeepsFiveDistinctEntriesNewestFirst)
{
    ST_SOFTDATA settings{};
    EXPECT_TRUE(PushHistory(settings, HISTORY_URL, u"https://a.taobao.com/"));
    EXPECT_FALSE(PushHistory(settings, HISTORY_URL, u"HTTPS://A.TAOBAO.COM/"));
    for (const char16_t* url : {u"b", u"c", u"d", u"e"})
        EXPECT_TRUE(PushHistory(settings, HISTORY_URL, url));
    EXPECT_EQ(FieldText(settings.szUrlHistory[4]), QStringLiteral("https://a.taobao.com/"));
    EXPECT_TRUE(PushHistory(settings, HISTORY_URL, u"f"));
    const QStringList expected{QStringLiteral("f"), QStringLiteral("e"), QStringLiteral("d"),
                               QStringLiteral("c"), QStringLiteral("b")};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(FieldText(settings.szUrlHistory[i]), expected[i]);
    EXPECT_EQ(FieldText(settings.szPathHistory[0]), QString());

    EXPECT_TRUE(PushHistory(settings, HISTORY_PATH, QString(399, u'p')));
    EXPECT_EQ(FieldText(settings.szPathHistory[0]).size(), 399);
    EXPECT_FALSE(PushHistory(settings, HISTORY_PATH, QString(400, u'q')));
    EXPECT_EQ(FieldText(settings.szPathHistory[0]).size(), 399);
}

TEST(RaiseHistory, MovesTheTextUsedLastToTheTopInItsNewSpelling)
{
    ST_SOFTDATA settings{};
    for (const char16_t* path : {u"/a/", u"/b/", u"/c/"})
        PushHistory(settings, HISTORY_PATH, path);
    EXPECT_FALSE(RaiseHistory(settings, HISTORY_PATH, u"/c/"));   // already on top
    EXPECT_FALSE(RaiseHistory(settings, HISTORY_PATH, u"/new/")); // not remembered
    EXPECT_FALSE(RaiseHistory(settings, HISTORY_URL, u"/a/"));    // the other history
    EXPECT_TRUE(RaiseHistory(settings, HISTORY_PATH, u"/A/"));
    const QStringList expected{QStringLiteral("/A/"), QStringLiteral("/c/"), QStringLiteral("/b/"),
                               QString(), QString()};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(FieldText(settings.szPathHistory[i]), expected[i]) << i;
    EXPECT_TRUE(RaiseHistory(settings, HISTORY_PATH, u"/a/")); // a new spelling on top
    EXPECT_EQ(FieldText(settings.szPathHistory[0]), QStringLiteral("/a/"));
    EXPECT_EQ(FieldText(settings.szPathHistory[1]), QStringLiteral("/c/"));
}

TEST(ToggleSaveSwitch, FlipsOneBitAndKeepsTheTwoPictureChoicesApart)
{
    struct Case
    {
        std::uint16_t before;
        std::uint16_t bit;
        std::uint16_t after;
    };
    const Case cases[] = {
        {0, SAVE_SKIPDONE, SAVE_SKIPDONE},
        {SAVE_SKIPDONE | SAVE_FIXFORMAT, SAVE_SKIPDONE, SAVE_FIXFORMAT},
        {SAVE_DESCONLY | SAVE_FIXORDER, SAVE_MAINONLY, SAVE_MAINONLY | SAVE_FIXORDER},
        {SAVE_MAINONLY, SAVE_MAINONLY, 0},
        {SAVE_MAINONLY | SAVE_OPENFOLDER, SAVE_DESCONLY, SAVE_DESCONLY | SAVE_OPENFOLDER},
        {SAVE_DESCONLY, SAVE_DESCONLY, 0},
        // Both set (a file written by hand): clearing one leaves the other.
        {SAVE_MAINONLY | SAVE_DESCONLY, SAVE_MAINONLY, SAVE_DESCONLY},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToggleSaveSwitch(c.before, c.bit), c.after) << c.before << " ^ " << c.bit;
}

TEST(FieldText, FieldWithoutTerminatorEndsAtItsSize)
{
    ST_SAVESET save{};
    for (char16_t& c : save.szPrefix)
        c = u'x';
    EXPECT_EQ(FieldText(save.szPrefix).size(), 40);
    SetFieldText(save.szPrefix, QString(50, u'y'));
    EXPECT_EQ(FieldText(save.szPrefix), QString(39, u'y'));
    EXPECT_EQ(save.szPrefix[39], 0);
}

} // namespace
