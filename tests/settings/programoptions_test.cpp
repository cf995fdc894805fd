// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings/programoptions.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace
{

class ProgramOptionsTest : public testing::Test
{
protected:
    QString AppDir() const { return m_dir.path() + QLatin1Char('/'); }
    void Write(const QByteArray& bytes)
    {
        QFile file(ProgramOptionsPath(AppDir()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir m_dir;
};

TEST_F(ProgramOptionsTest, TodaysModeIsOffUntilItIsSaved)
{
    EXPECT_FALSE(ReadProgramOptions(AppDir()).bTodayPages);
    ST_PROGRAMOPTIONS options;
    options.bTodayPages = true;
    ASSERT_TRUE(SaveProgramOptions(options, AppDir()));
    EXPECT_TRUE(ReadProgramOptions(AppDir()).bTodayPages);
    options.bTodayPages = false;
    ASSERT_TRUE(SaveProgramOptions(options, AppDir()));
    EXPECT_FALSE(ReadProgramOptions(AppDir()).bTodayPages);
}

// Every option survives a save, and saving one keeps the others.
TEST_F(ProgramOptionsTest, EveryOptionIsKeptAsSaved)
{
    ST_PROGRAMOPTIONS options;
    options.bChoicePictures = true;
    options.bMainVideos = true;
    options.nDataGapMs = 0;
    options.nDataJitterMs = 250;
    options.strDataAppKey = QStringLiteral("24679788");
    options.strUserAgent = QStringLiteral("Mozilla/5.0 (X11; Linux x86_64) Firefox/128.0");
    options.uiLanguage = UiLanguage::English;
    options.nBatchPauseMs = 0;
    options.nBatchJitterMs = 1500;
    options.aria2 = {true, QStringLiteral("http://nas:6800/jsonrpc"), QStringLiteral("s=cret;x"),
                     QStringLiteral("/volume1/图片")};
    ASSERT_TRUE(SaveProgramOptions(options, AppDir()));
    const ST_PROGRAMOPTIONS read = ReadProgramOptions(AppDir());
    EXPECT_FALSE(read.bTodayPages);
    EXPECT_TRUE(read.bChoicePictures);
    EXPECT_TRUE(read.bMainVideos);
    EXPECT_EQ(read.nDataGapMs, 0);
    EXPECT_EQ(read.nDataJitterMs, 250);
    EXPECT_EQ(read.strDataAppKey, QStringLiteral("24679788"));
    EXPECT_EQ(read.strUserAgent, options.strUserAgent);
    EXPECT_EQ(read.uiLanguage, UiLanguage::English);
    EXPECT_EQ(read.nBatchPauseMs, 0);
    EXPECT_EQ(read.nBatchJitterMs, 1500);
    EXPECT_TRUE(read.aria2.bEnabled);
    EXPECT_EQ(read.aria2.strAddress, options.aria2.strAddress);
    EXPECT_EQ(read.aria2.strSecret, options.aria2.strSecret);
    EXPECT_EQ(read.aria2.strSaveDir, options.aria2.strSaveDir);
}

// The file keeps the daemon's secret: only its owner may read it, and a
// line break in a value cannot add a key of its own.
TEST_F(ProgramOptionsTest, TheSecretStaysTheOwnersAndOnItsLine)
{
    ST_PROGRAMOPTIONS options;
    options.aria2.strSecret = QStringLiteral("abc\n[aria2]\n启用=1");
    ASSERT_TRUE(SaveProgramOptions(options, AppDir()));
    EXPECT_EQ(QFile::permissions(ProgramOptionsPath(AppDir())),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    const ST_PROGRAMOPTIONS read = ReadProgramOptions(AppDir());
    EXPECT_FALSE(read.aria2.bEnabled);
    EXPECT_EQ(read.aria2.strSecret, QStringLiteral("abc[aria2]启用=1"));
}

// The main videos' switch is off unless the file turns it on by its key.
TEST_F(ProgramOptionsTest, TheMainVideoSwitchIsReadByItsKey)
{
    const struct
    {
        const char* file;
        bool expected;
    } cases[] = {
        {"[页面]\n读取新版页面=1\n", false},     {"[页面]\n下载主图视频=1\n", true},
        {"[页面]\n下载主图视频 = 1\n", true},    {"[页面]\n下载主图视频=0\n", false},
        {"[页面]\n下载颜色分类图片=1\n", false}, {"[数据服务]\n下载主图视频=1\n", false},
    };
    for (const auto& c : cases)
    {
        Write(c.file);
        EXPECT_EQ(ReadProgramOptions(AppDir()).bMainVideos, c.expected) << c.file;
    }
}

// A pace out of range, or a file of the earlier form, gives the defaults of
// what it lacks; the pace of such a file is the one it was written with.
TEST_F(ProgramOptionsTest, MissingOrWrongValuesGiveTheirDefaults)
{
    Write("[页面]\n读取新版页面=1\n[数据服务]\n间隔毫秒=-5\n随机毫秒=99999999\nappKey=  \n"
          "[界面]\n语言=fr\n");
    const ST_PROGRAMOPTIONS read = ReadProgramOptions(AppDir());
    EXPECT_TRUE(read.bTodayPages);
    EXPECT_FALSE(read.bChoicePictures);
    EXPECT_FALSE(read.bMainVideos);
    EXPECT_EQ(read.nDataGapMs, 1500);
    EXPECT_EQ(read.nDataJitterMs, 1500);
    EXPECT_EQ(read.strDataAppKey, QStringLiteral("12574478"));
    EXPECT_EQ(read.uiLanguage, UiLanguage::Chinese);
}

// A new program folder goes at the normal pace; a file written before the
// pace could be chosen, which names none, keeps the fast pace it was written
// at; each pace is read back as it was kept.
TEST_F(ProgramOptionsTest, ThePaceOfANewFolderAnOldFileAndEachChoice)
{
    const auto paceRead = [this]
    {
        const ST_PROGRAMOPTIONS read = ReadProgramOptions(AppDir());
        return DataPaceOf(read.nDataGapMs, read.nDataJitterMs);
    };
    EXPECT_EQ(paceRead(), DataPace::Normal);

    Write("[页面]\n读取新版页面=1\n[界面]\n语言=zh\n");
    EXPECT_EQ(paceRead(), DataPace::Fast);
    // A switch saved later keeps that pace.
    ST_PROGRAMOPTIONS options = ReadProgramOptions(AppDir());
    options.bChoicePictures = true;
    ASSERT_TRUE(SaveProgramOptions(options, AppDir()));
    EXPECT_EQ(paceRead(), DataPace::Fast);

    for (const DataPace pace : {DataPace::Slow, DataPace::Normal, DataPace::Fast})
    {
        options.nDataGapMs = DataPaceGapMs(pace);
        options.nDataJitterMs = DataPaceGapMs(pace);
        ASSERT_TRUE(SaveProgramOptions(options, AppDir()));
        EXPECT_EQ(paceRead(), pace);
        EXPECT_TRUE(ReadProgramOptions(AppDir()).bChoicePictures);
    }
}

TEST_F(ProgramOptionsTest, AnUnreadableFileGivesTheDefaults)
{
    for (const QByteArray& bytes : {QByteArray("\xFF\xFE\x00garbage", 10),
                                    QByteArray("[页面]\n读取新版页面=yes\n"), QByteArray()})
    {
        Write(bytes);
        EXPECT_FALSE(ReadProgramOptions(AppDir()).bTodayPages);
    }
}

TEST_F(ProgramOptionsTest, AFolderThatCannotBeWrittenIsReported)
{
    ST_PROGRAMOPTIONS options;
    options.bTodayPages = true;
    EXPECT_FALSE(SaveProgramOptions(options, AppDir() + QStringLiteral("missing/")));
}

// A batch pauses 20 s plus up to 10 s between two shops of a site until
// the file says otherwise; a pause beyond an hour is taken for a mistake and
// the default holds.
TEST_F(ProgramOptionsTest, TheBatchPauseIsTheDefaultUnlessTheFileNamesAReasonableOne)
{
    EXPECT_EQ(ReadProgramOptions(AppDir()).nBatchPauseMs, 20000);
    EXPECT_EQ(ReadProgramOptions(AppDir()).nBatchJitterMs, 10000);
    Write(QStringLiteral("[批量下载]\n店铺间隔毫秒=3600001\n店铺随机毫秒=3600000\n").toUtf8());
    EXPECT_EQ(ReadProgramOptions(AppDir()).nBatchPauseMs, 20000);
    EXPECT_EQ(ReadProgramOptions(AppDir()).nBatchJitterMs, 3600000);
}

} // namespace
