// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings/extsettings.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

// Checks how the texts of the settings file turn into the numbers of ST_EXTSETTING. Each test
// writes the file into its own temporary folder, calls ReadExtSettings and looks at m_ext. The
// structure is filled in place, so values from an earlier read matter: a file without a key resets
// that value to its default, while a missing file resets the price options but leaves the name
// mode alone.
class ExtSettingsTest : public testing::Test
{
protected:
    QString AppDir() const { return m_dir.path() + QLatin1Char('/'); }

    void Write(const QString& text) const
    {
        QFile file(ExtSettingsPath(AppDir()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
    }

    QTemporaryDir m_dir;
    ST_EXTSETTING m_ext;
};

TEST_F(ExtSettingsTest, MapsEveryValue)
{
    // The three texts go into the file and the numbers are what must come out. A blank before 有
    // does no harm, since values are trimmed first, and "7元" gives 7 because reading stops at the
    // first character that is no digit.
    struct Case
    {
        QString v2, price, adjust;
        std::uint8_t qzone, priceInName;
        std::int32_t priceAdjust;
    } cases[] = {
        {QStringLiteral("UTF8"), QStringLiteral("有"), QStringLiteral("-3"), 2, 1, -3},
        {QStringLiteral("UTF8 with more"), QStringLiteral("有价格"), QStringLiteral("10"), 2, 1,
         10},
        // The comparison is case-sensitive and looks at the first character only.
        {QStringLiteral("utf8"), QStringLiteral("无有"), QStringLiteral("x"), 0, 0, 0},
        {QStringLiteral("AUTO"), QStringLiteral("无"), QStringLiteral(""), 16, 0, 0},
        {QStringLiteral("BIG5"), QStringLiteral(" 有"), QStringLiteral("+2"), 8, 1, 2},
        {QStringLiteral("ANSI"), QStringLiteral("yes"), QStringLiteral("7元"), 0, 0, 7},
        // Quoted values read as the text inside the quotes.
        {QStringLiteral("\"BIG5\""), QStringLiteral("\"有\""), QStringLiteral("\"-3\""), 8, 1, -3},
        {QStringLiteral("'UTF8'"), QStringLiteral("'有'"), QStringLiteral("'4'"), 2, 1, 4},
    };
    for (const Case& c : cases)
    {
        Write(QStringLiteral("[QQ空间]\nV2编码=%1\nV3编码=AUTO\n取原始名方式=3\n"
                             "[淘宝]\n图片名中是否有价格=%2\n价格增减=%3\n"
                             "[instagram]\n图片获取方式=4\n")
                  .arg(c.v2, c.price, c.adjust));
        // m_ext is shared by all cases, so a value that was not written again would show: the
        // third case must bring the adjustment from 10 back to 0.
        ReadExtSettings(m_ext, AppDir());
        EXPECT_EQ(m_ext.nQzoneV2Code, c.qzone) << c.v2.toStdString();
        EXPECT_EQ(m_ext.nQzoneV3Code, 16);
        EXPECT_EQ(m_ext.nQzoneNameMode, 3);
        EXPECT_EQ(m_ext.bPriceInName, c.priceInName) << c.price.toStdString();
        EXPECT_EQ(m_ext.nPriceAdjust, c.priceAdjust) << c.adjust.toStdString();
        EXPECT_EQ(m_ext.nInstagramMode, 4);
    }
}

TEST_F(ExtSettingsTest, MissingKeysTakeTheirDefaults)
{
    Write(QStringLiteral("[淘宝]\nunrelated=1\n"));
    // A leftover value that is not the default, to prove that a missing key sets 1 and does not
    // keep the 9.
    m_ext.nQzoneNameMode = 9;
    ReadExtSettings(m_ext, AppDir());
    EXPECT_EQ(m_ext.nQzoneV2Code, 0);
    EXPECT_EQ(m_ext.nQzoneNameMode, 1);
    EXPECT_EQ(m_ext.bPriceInName, 0);
    EXPECT_EQ(m_ext.nPriceAdjust, 0);
    EXPECT_EQ(m_ext.nInstagramMode, 1);
}

TEST_F(ExtSettingsTest, DeletedFileResetsThePriceOptionsForTheNextJob)
{
    Write(QStringLiteral("[淘宝]\n图片名中是否有价格=有\n价格增减=5\n[QQ空间]\n取原始名方式=4\n"));
    ReadExtSettings(m_ext, AppDir());
    EXPECT_EQ(m_ext.bPriceInName, 1);
    EXPECT_EQ(m_ext.nPriceAdjust, 5);
    // The read below must find no file at all, not an empty one, as the two are treated
    // differently.
    ASSERT_TRUE(QFile::remove(ExtSettingsPath(AppDir())));
    ReadExtSettings(m_ext, AppDir());
    EXPECT_EQ(m_ext.bPriceInName, 0);
    EXPECT_EQ(m_ext.nPriceAdjust, 0);
    // Kept from the first read. A file that merely lacked the key would have set it to 1.
    EXPECT_EQ(m_ext.nQzoneNameMode, 4);
}

} // namespace
