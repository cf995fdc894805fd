// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/gridexport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "app/mygridctrl.h"

namespace
{

// Checks the way from a filled grid to a CSV file: which rows are taken, how they become GBK
// lines, and what ends up on disk. The byte rules are pinned first on hand-written field lists,
// with the GBK codes spelled out as numbers. The file test then relies on them, comparing what was
// written with CsvBytes of the same rows.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int value : values)
        bytes.append(static_cast<char>(value));
    return bytes;
}

TEST(CsvBytes, WritesEachRowAsOneGbkLine)
{
    const struct Case
    {
        QStringList fields;
        // Every field is followed by a comma, the last one too: the six fields of the first case
        // give six, besides the quoted one from a,b.
        QByteArray line;
    } cases[] = {
        {{QStringLiteral("0001"), QStringLiteral("a,b"), QStringLiteral("未知"), {}, {}, {}},
         "0001,a','b," + Bytes({0xCE, 0xB4, 0xD6, 0xAA}) + ",,,,\r\n"},
        {{QStringLiteral("it's")}, "its,\r\n"},
        {{QStringLiteral("say \"hi\"")}, "say \"\"hi\"\",\r\n"},
        // Apostrophes go first, so those of a replaced comma stay.
        {{QStringLiteral("',\"'")}, "','\"\",\r\n"},
        {{QStringLiteral("中文"), QStringLiteral("   7")},
         Bytes({0xD6, 0xD0, 0xCE, 0xC4}) + ",   7,\r\n"},
        {{QString::fromUtf8("x\xF0\x9F\x98\x80y")}, "x?y,\r\n"},
        {{QString(), QString()}, ",,\r\n"},
        {{}, "\r\n"},
    };
    QByteArray all;
    std::vector<QStringList> rows;
    for (const Case& c : cases)
    {
        EXPECT_EQ(CsvBytes({c.fields}), c.line) << c.fields.join(u'|').toStdString();
        rows.push_back(c.fields);
        all += c.line;
    }
    // Rows are encoded independently, so a whole table is its lines joined with nothing before,
    // between or after them.
    EXPECT_EQ(CsvBytes(rows), all);
    // No rows give no bytes, whereas one row without fields gives a bare line end.
    EXPECT_EQ(CsvBytes({}), QByteArray());
}

// Grids of rows "0001", "0002", "0003" with the titles a, b and c.
class GridExportTest : public testing::Test
{
protected:
    void Fill(int fixedRows)
    {
        m_grid.ConfigureGrid(fixedRows, fixedRows, 3, fixedRows == 1);
        // The fields start at column 1; the grid derives column 0 from the index, 0 becoming 0001.
        m_grid.AppendItemRows({{0, {QStringLiteral("a"), QStringLiteral("   1")}},
                               {1, {QStringLiteral("b"), QStringLiteral("未知")}},
                               {2, {QStringLiteral("c"), QStringLiteral("   3")}}});
    }

    CMyGridCtrl m_grid;
    QTemporaryDir m_dir;
};

TEST_F(GridExportTest, ExportsEveryRowAfterTheFirstRowOfTheLayout)
{
    const QStringList first{QStringLiteral("0001"), QStringLiteral("a"), QStringLiteral("   1")};
    const QStringList second{QStringLiteral("0002"), QStringLiteral("b"), QStringLiteral("未知")};
    const QStringList third{QStringLiteral("0003"), QStringLiteral("c"), QStringLiteral("   3")};
    // The list layout's first row is the header.
    Fill(1);
    EXPECT_EQ(ExportRows(m_grid), (std::vector<QStringList>{first, second, third}));
    // The thumbnail layout has no header: its first row of pictures is left out.
    Fill(0);
    EXPECT_EQ(ExportRows(m_grid), (std::vector<QStringList>{second, third}));
}

TEST_F(GridExportTest, ReplacesTheFileOrFailsWhenItCannotBeCreated)
{
    Fill(1);
    const QString fileName = m_dir.filePath(QStringLiteral("items.csv"));
    {
        QFile earlier(fileName);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        // Longer than the 42 bytes exported below, so leftovers would show if the old content were
        // not cut off.
        earlier.write(QByteArray(500, 'x'));
    }
    ASSERT_TRUE(ExportCsv(m_grid, fileName));
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), CsvBytes(ExportRows(m_grid)));

    // A folder cannot be opened as a file, and a missing parent folder is not created.
    EXPECT_FALSE(ExportCsv(m_grid, m_dir.path()));
    EXPECT_FALSE(ExportCsv(m_grid, m_dir.filePath(QStringLiteral("missing/items.csv"))));
}

} // namespace
