// SPDX-License-Identifier: GPL-3.0-or-later

#include "list/gridrows.h"

#include <gtest/gtest.h>

#include "core/vantrelcore.h"
#include "core/listrecord.h"
#include "tests/support/recordingport.h"

namespace
{

// A window whose user interrupts the change of layout once a number of rows
// has been shown.
class InterruptingPort : public RecordingPort
{
public:
    // The row is recorded before the count is compared, so the row that reaches m_nStopAfter is
    // itself shown. The stop is set from inside the refill's own call, as the refill is still
    // going through the records.
    void AppendGridRow(int position, const QStringList& columns) override
    {
        RecordingPort::AppendGridRow(position, columns);
        if (m_pCore != nullptr && static_cast<int>(Rows().size()) == m_nStopAfter)
            m_pCore->m_nPreviewState = PREVIEW_STOP;
    }

    // Null until a test sets it, because the port exists before the core; while it is null the
    // port only records.
    CVantrelCore* m_pCore = nullptr;
    int m_nStopAfter = 0;
};

class RefillGridTest : public testing::Test
{
protected:
    void AddRecords(const QStringList& titles)
    {
        for (const QString& title : titles)
        {
            ST_PERLISTRECORD record;
            record.strTitle = title;
            AddListRecord(m_core.m_itemList, record);
        }
    }

    // Gives the positions passed with the rows, which are record indexes in the list and not row
    // numbers: a filtered grid can show 3 and 7.
    std::vector<int> ShownPositions() const
    {
        std::vector<int> positions;
        for (const RecordingPort::GridRow& row : m_port.Rows())
            positions.push_back(row.position);
        return positions;
    }

    // Declared before the core, which is built with a reference to it and is destroyed first.
    InterruptingPort m_port;
    CVantrelCore m_core{m_port};
};

TEST_F(RefillGridTest, FilterServesOneRefill)
{
    // Only "xabcx 3" and "abc 7" match: the keyword may stand anywhere in the title, but case
    // counts, so "ABC 2" and "Abc 5" stay out.
    AddRecords({QStringLiteral("hat 0"), QStringLiteral("shoe 1"), QStringLiteral("ABC 2"),
                QStringLiteral("xabcx 3"), QStringLiteral("coat 4"), QStringLiteral("Abc 5"),
                QStringLiteral("sock 6"), QStringLiteral("abc 7"), QStringLiteral("belt 8"),
                QStringLiteral("scarf 9")});
    m_core.m_strFilter.Set(QStringLiteral("abc"));
    m_core.m_nPreviewState = JOB_RUNNING;

    EXPECT_EQ(RefillGrid(m_core), 1);
    const std::vector<RecordingPort::GridRow> rows = m_port.Rows();
    ASSERT_EQ(ShownPositions(), (std::vector<int>{3, 7}));
    EXPECT_EQ(rows[0].columns[0], QStringLiteral("xabcx 3"));
    EXPECT_EQ(rows[1].columns[0], QStringLiteral("abc 7"));
    // The refill uses the filter up, which is why the next one shows all ten records.
    EXPECT_TRUE(m_core.m_strFilter.Get().isEmpty());
    EXPECT_EQ(m_core.m_nPreviewState, JOB_IDLE);

    // Empties the grid so that the positions checked next come from the second refill alone. That
    // refill starts from JOB_IDLE and still fills the grid.
    m_port.ResetGrid();
    EXPECT_EQ(RefillGrid(m_core), 1);
    EXPECT_EQ(ShownPositions(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(RefillGridTest, LongTitlesAreCutInTheRecord)
{
    // 79 + 20 = 99 characters. The cut keeps the 79 a's and the "b", so "cd" begins at character
    // 81 and is lost.
    const QString longTitle = QString(79, u'a') + QStringLiteral("bcdefghijklmnopqrstu");
    // Exactly at the limit, so it must stay as it is.
    const QString exact = QString(80, u'e');
    AddRecords({longTitle, exact});
    // The filter sees the cut title: a keyword beyond character 80 matches nothing.
    m_core.m_strFilter.Set(QStringLiteral("cd"));
    RefillGrid(m_core);
    EXPECT_TRUE(m_port.Rows().empty());

    // The records were cut although the filter let no row through, so the cut does not depend on a
    // title being shown.
    const QString cut = longTitle.left(kMaxShownTitle);
    EXPECT_EQ(m_core.m_itemList.At(0).strTitle, cut);
    EXPECT_EQ(m_core.m_itemList.At(1).strTitle, exact);
    // The lookup goes by the stored title, so after a refill the full title is no longer found.
    EXPECT_TRUE(FindRecordTitle(m_core.m_itemList, cut));
    EXPECT_FALSE(FindRecordTitle(m_core.m_itemList, longTitle));

    RefillGrid(m_core);
    ASSERT_EQ(m_port.Rows().size(), 2u);
    EXPECT_EQ(m_port.Rows()[0].columns[0], cut);
    EXPECT_EQ(m_port.Rows()[1].columns[0], exact);
}

// The cut title names the item's folder: a character outside the basic plane
// that straddles the cut goes whole instead of leaving half of it behind.
TEST_F(RefillGridTest, TitleCutKeepsSurrogatePairsWhole)
{
    const QString emoji = QStringLiteral("\U0001F45C");
    // The emoji takes two UTF-16 units, here the 80th and 81st. A plain cut after 80 would keep
    // its first half, so the title ends at 79.
    const QString straddling = QString(79, u'a') + emoji + QStringLiteral("tail");
    // Here the pair fills units 79 and 80 and fits, so only "tail" goes.
    const QString fitting = QString(78, u'b') + emoji + QStringLiteral("tail");
    AddRecords({straddling, fitting});
    RefillGrid(m_core);
    EXPECT_EQ(m_core.m_itemList.At(0).strTitle, QString(79, u'a'));
    EXPECT_EQ(m_core.m_itemList.At(1).strTitle, QString(78, u'b') + emoji);
    ASSERT_EQ(m_port.Rows().size(), 2u);
    EXPECT_EQ(m_port.Rows()[0].columns[0], QString(79, u'a'));
    EXPECT_TRUE(FindRecordTitle(m_core.m_itemList, QString(79, u'a')));
}

TEST_F(RefillGridTest, InterruptedLayoutChangeStopsTheRows)
{
    AddRecords({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
                QStringLiteral("e")});
    m_port.m_pCore = &m_core;
    m_port.m_nStopAfter = 3;
    m_core.m_strFilter.Set(QStringLiteral("x"));
    // A stop already set when the refill begins is taken back to idle, and the filter is used up
    // all the same.
    m_core.m_nPreviewState = PREVIEW_STOP;
    EXPECT_EQ(RefillGrid(m_core), 1);
    EXPECT_TRUE(m_port.Rows().empty());
    EXPECT_EQ(m_core.m_nPreviewState, JOB_IDLE);
    EXPECT_TRUE(m_core.m_strFilter.Get().isEmpty());

    m_core.m_nPreviewState = JOB_RUNNING;
    // The port sets the stop during the third row, and the refill notices it before the fourth.
    // Rows appear at all because the filter "x", which matches none of these titles, did not
    // survive the first refill.
    EXPECT_EQ(RefillGrid(m_core), 1);
    EXPECT_EQ(ShownPositions(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(m_core.m_nPreviewState, JOB_IDLE);
}

} // namespace
