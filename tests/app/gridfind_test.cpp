// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/gridfind.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "app/dlgfind.h"
#include "app/mygridctrl.h"

namespace
{

using Dlg = CDlgFind;

// A shown grid in the list layout, one row per title, with the find window
// searching it; message boxes are recorded.
class GridFindTest : public testing::Test
{
protected:
    // Six columns are the row number and the five fields that Fill passes. The title column is 575
    // wide in a grid of 400, which leaves the horizontal range that the scrolling test needs.
    GridFindTest()
    {
        m_grid.ConfigureGrid(1, 1, 6, true);
        m_grid.setColumnWidth(1, 575);
        m_grid.resize(400, 200);
        m_grid.show();
        m_dialog.m_pGrid = &m_grid;
        m_dialog.m_showMessage = [this](const QString& text) { m_messages.append(text); };
        m_dialog.show();
    }

    // Each title gets its position in the list as index, so the rows expected in the tests count
    // from 0, while column 0 shows one more: index 2 is found as 0003.
    void Fill(const QStringList& titles)
    {
        std::vector<std::pair<int, QStringList>> rows;
        for (const QString& title : titles)
            rows.emplace_back(
                static_cast<int>(rows.size()),
                QStringList{title, QStringLiteral("   1"), QString(), QString(), QString()});
        m_grid.AppendItemRows(std::move(rows));
        m_grid.AutoSizeRows();
    }

    // Works through the window's own controls, so the search sees what a user would have entered.
    // Both boxes are set each time because their state would otherwise carry over from the
    // previous search.
    void Search(const QString& keyword, bool matchCase, bool wholeWord, bool forward)
    {
        static_cast<QLineEdit*>(m_dialog.Control(Dlg::IDC_KEYWORD))->setText(keyword);
        static_cast<QCheckBox*>(m_dialog.Control(Dlg::IDC_MATCHCASE))->setChecked(matchCase);
        static_cast<QCheckBox*>(m_dialog.Control(Dlg::IDC_WHOLEWORD))->setChecked(wholeWord);
        Press(forward);
    }
    void Press(bool forward)
    {
        static_cast<QPushButton*>(m_dialog.Control(forward ? Dlg::IDC_NEXT : Dlg::IDC_PREVIOUS))
            ->click();
    }
    // Selects through the selection model, which leaves the current cell alone; selectRow() would
    // set one and spoil the check that a search makes no cell current. An empty list just clears
    // the selection.
    void SelectRows(std::initializer_list<int> rows)
    {
        m_grid.clearSelection();
        for (int row : rows)
            m_grid.selectionModel()->select(m_grid.model()->index(row, 0),
                                            QItemSelectionModel::Select |
                                                QItemSelectionModel::Rows);
    }
    // The first row shown below the header.
    int TopRow() const { return m_grid.rowAt(0); }

    // Declared ahead of the window that points to it, so it is destroyed after it.
    CMyGridCtrl m_grid;
    CDlgFind m_dialog;
    QStringList m_messages;
};

TEST_F(GridFindTest, MatchCaseAndWholeWordDecideWhichRowMatches)
{
    Fill({QStringLiteral("hat"), QStringLiteral("abcd"), QStringLiteral("XABCX"),
          QStringLiteral("abc"), QStringLiteral("shoe")});
    const struct Case
    {
        const char* keyword;
        bool matchCase;
        bool wholeWord;
        bool forward;
        int found; // -1: nothing selected
    } cases[] = {
        {"abc", false, false, true, 1},
        {"abc", false, false, false, 3},
        {"ABC", false, false, true, 1},
        {"ABC", true, false, true, 2},
        {"abc", true, false, false, 3},
        {"xabcx", false, true, true, 2},
        {"xabcx", true, true, true, -1},
        {"abc", false, true, true, 3},
        {"abc", true, true, false, 3},
        {"  XABC  ", true, false, true, 2},
        // Column 0 is searched too: the third row's number.
        {"0003", true, true, true, 2},
        {"0003", true, true, false, 2},
        {"xyz", false, false, true, -1},
    };
    for (const Case& c : cases)
    {
        // Without a selected row the search begins at the end it comes from: abc ignoring case
        // matches rows 1 to 3, so forward finds 1 and backward finds 3. Clearing also keeps one
        // case's result from becoming the next one's start.
        SelectRows({});
        Search(QString::fromUtf8(c.keyword), c.matchCase, c.wholeWord, c.forward);
        const std::vector<int> expected =
            c.found == -1 ? std::vector<int>{} : std::vector<int>{c.found};
        EXPECT_EQ(m_grid.SelectedRows(), expected)
            << c.keyword << " case " << c.matchCase << " whole " << c.wholeWord << " forward "
            << c.forward;
    }
    EXPECT_TRUE(m_messages.isEmpty());
}

TEST_F(GridFindTest, RepeatedPressesWalkTheMatchesAndWrapAround)
{
    Fill({QStringLiteral("abc 1"), QStringLiteral("hat"), QStringLiteral("abc 2"),
          QStringLiteral("shoe"), QStringLiteral("abc 3"), QStringLiteral("coat")});
    Search(QStringLiteral("abc"), false, false, true);
    std::vector<int> walked;
    for (int press = 0; press < 5; ++press)
    {
        // Search has already pressed once, so the row is recorded before each further press. The
        // matches are rows 0, 2 and 4, and the fourth press wraps from 4 to 0.
        walked.push_back(m_grid.SelectedRows().front());
        Press(true);
    }
    EXPECT_EQ(walked, (std::vector<int>{0, 2, 4, 0, 2}));

    // Backward from the first match wraps to the last one.
    SelectRows({0});
    walked.clear();
    for (int press = 0; press < 4; ++press)
    {
        Press(false);
        walked.push_back(m_grid.SelectedRows().front());
    }
    EXPECT_EQ(walked, (std::vector<int>{4, 2, 0, 4}));

    // The search starts from the first of several selected rows, and the
    // found row is selected alone.
    SelectRows({1, 3});
    // Row 1 leads to row 2; starting from row 3 would have found row 4.
    Press(true);
    EXPECT_EQ(m_grid.SelectedRows(), std::vector<int>{2});
    // The found row is selected without becoming current, so the start of the next search has to
    // come from the selection.
    EXPECT_FALSE(m_grid.currentIndex().isValid());
}

TEST_F(GridFindTest, NoMatchOrAnEmptyKeywordKeepTheSelection)
{
    Fill({QStringLiteral("hat"), QStringLiteral("shoe"), QStringLiteral("coat")});
    for (const bool forward : {true, false})
    {
        SelectRows({1});
        Search(QStringLiteral("glove"), false, false, forward);
        EXPECT_EQ(m_grid.SelectedRows(), std::vector<int>{1}) << forward;
        EXPECT_TRUE(m_messages.isEmpty()) << forward;

        // An empty keyword is reported once per press, with no second search.
        Search(QStringLiteral("   "), false, false, forward);
        EXPECT_EQ(m_messages, QStringList{QStringLiteral("关键字不能为空")}) << forward;
        EXPECT_EQ(m_grid.SelectedRows(), std::vector<int>{1}) << forward;
        m_messages.clear();
    }
}

TEST_F(GridFindTest, EnterFindsTheNextRow)
{
    Fill({QStringLiteral("hat"), QStringLiteral("shoe"), QStringLiteral("coat")});
    auto* keyword = static_cast<QLineEdit*>(m_dialog.Control(Dlg::IDC_KEYWORD));
    // The letter o is in shoe and coat but not in hat, and column 0 holds the digit zero instead,
    // so only rows 1 and 2 match.
    keyword->setText(QStringLiteral("o"));
    QTest::keyClick(keyword, Qt::Key_Return);
    EXPECT_EQ(m_grid.SelectedRows(), std::vector<int>{1});
    // Key_Return is the main Enter key and Key_Enter the keypad's; both search on and neither
    // closes the window.
    QTest::keyClick(keyword, Qt::Key_Enter);
    EXPECT_EQ(m_grid.SelectedRows(), std::vector<int>{2});
    EXPECT_TRUE(m_dialog.isVisible());
}

TEST_F(GridFindTest, TheFoundRowIsScrolledToTheTopAsFarAsTheRangeAllows)
{
    QStringList titles;
    for (int i = 0; i < 60; ++i)
        titles.append(QStringLiteral("item %1").arg(i));
    Fill(titles);
    QScrollBar* horizontal = m_grid.horizontalScrollBar();
    ASSERT_GT(horizontal->maximum(), 0);
    // Bring column 0 out of view, so that scrolling to a cell in it would show as a horizontal
    // jump.
    horizontal->setValue(horizontal->maximum());
    ASSERT_EQ(TopRow(), 0);

    Search(QStringLiteral("item 20"), false, true, true);
    // Scrolling down just far enough to show row 20 would leave it at the bottom instead.
    EXPECT_EQ(TopRow(), 20);
    // Scrolling is vertical only, although column 0 is out of view.
    EXPECT_EQ(horizontal->value(), horizontal->maximum());

    Search(QStringLiteral("item 5"), false, true, false);
    EXPECT_EQ(TopRow(), 5);

    // The last row cannot come to the top: the grid stops at its end, with
    // the row in view.
    Search(QStringLiteral("item 59"), false, true, true);
    EXPECT_EQ(m_grid.verticalScrollBar()->value(), m_grid.verticalScrollBar()->maximum());
    EXPECT_GT(TopRow(), 20);
    const int lastTop = m_grid.rowViewportPosition(59);
    // Both edges of the row lie inside the viewport, so it is wholly visible.
    EXPECT_GE(lastTop, 0);
    EXPECT_LE(lastTop + m_grid.rowHeight(59), m_grid.viewport()->height());
}

} // namespace
