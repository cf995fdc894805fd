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

} // namespace
