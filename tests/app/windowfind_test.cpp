// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>

#include "app/dlgfind.h"
#include "tests/app/messageboxwatch.h"
#include "tests/app/windowtestfixture.h"

namespace
{

using Dlg = CDlgFind;

// The main window with its filter dialog and export chooser answered by the
// test.
class WindowFindTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        m_window.m_runDialog = [this](QDialog& dialog)
        {
            auto& filter = static_cast<CDlgFind&>(dialog);
            m_filterShowedNext = filter.Control(Dlg::IDC_NEXT)->property("text").toString();
            static_cast<QLineEdit*>(filter.Control(Dlg::IDC_KEYWORD))->setText(m_strKeyword);
            static_cast<QAbstractButton*>(filter.Control(m_nFilterButton))->click();
            return filter.result();
        };
        m_window.m_chooseExportFile = [this] { return m_strExportFile; };
    }

    void ClickLink(int id)
    {
        emit static_cast<QLabel*>(m_window.Control(id))->linkActivated(QStringLiteral("#"));
    }
    CDlgFind* FindWindow() const { return m_window.findChild<CDlgFind*>(); }
    void AddRecord(const QString& title, int count, int attr = 0)
    {
        ST_PERLISTRECORD record;
        record.strTitle = title;
        record.nPicCount = count;
        record.nAttr = attr;
        AddListRecord(m_window.Core().m_itemList, record);
    }
    QStringList Titles() const
    {
        QStringList titles;
        for (int row = 0; row < m_window.Grid().RowCount(); ++row)
            titles.append(CellText(row, 1));
        return titles;
    }
    std::vector<int> Positions() const
    {
        std::vector<int> positions;
        for (int row = 0; row < m_window.Grid().RowCount(); ++row)
            positions.push_back(m_window.Grid().RowPosition(row));
        return positions;
    }

    QString m_strKeyword;
    int m_nFilterButton = Dlg::IDC_NEXT;
    QString m_filterShowedNext;
    QString m_strExportFile;
};

TEST_F(WindowFindTest, FindWindowKeepsTheGridToSingleRowsUntilClosed)
{
    ShowFiltered({QStringLiteral("hat"), QStringLiteral("shoe"), QStringLiteral("coat")}, {});
    ClickLink(IDC_FIND);
    CDlgFind* find = FindWindow();
    ASSERT_NE(find, nullptr);
    EXPECT_TRUE(find->isVisible());
    EXPECT_FALSE(find->isModal());
    EXPECT_EQ(find->frameGeometry().center(), m_window.frameGeometry().center());
    Click(0);
    Click(2, Qt::ControlModifier);
    EXPECT_EQ(m_window.SelectedGridItems(), QList<int>{2});

    // Its messages are its own: the box belongs to the find window, which
    // the desktop gives the focus back to when the box closes, so that the
    // next Enter finds rather than lists the shop again.
    const std::optional<ST_SHOWNBOX> box = AnswerMessageBox(
        [find] { static_cast<QPushButton*>(find->Control(Dlg::IDC_NEXT))->click(); });
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->strText, QStringLiteral("关键字不能为空"));
    EXPECT_EQ(box->owner, find);
    EXPECT_TRUE(m_messages.isEmpty());

    static_cast<QAbstractButton*>(find->Control(Dlg::IDC_CLOSE))->click();
    EXPECT_FALSE(find->isVisible());
    Click(0, Qt::ControlModifier);
    EXPECT_EQ(m_window.SelectedGridItems(), (QList<int>{0, 2}));

    // The next find shows the same window again, single-row once more; a
    // refill of the grid meanwhile does not change that.
    ClickLink(IDC_FIND);
    EXPECT_EQ(m_window.findChildren<CDlgFind*>().size(), 1);
    EXPECT_EQ(FindWindow(), find);
    EXPECT_TRUE(find->isVisible());
    m_window.ResetGrid();
    RefillGrid(m_window.Core());
    Click(0);
    Click(1, Qt::ControlModifier);
    EXPECT_EQ(m_window.SelectedGridItems(), QList<int>{1});
}

// A search that finds nothing says so in the find window's heading, in no
// box, and leaves the selection; a changed search or a find puts the
// heading back.
TEST_F(WindowFindTest, FindSaysInItsOwnWindowWhenNothingMatches)
{
    ShowFiltered({QStringLiteral("hat"), QStringLiteral("shoe"), QStringLiteral("coat")}, {});
    ClickLink(IDC_FIND);
    CDlgFind* find = FindWindow();
    ASSERT_NE(find, nullptr);
    const QLabel* heading = find->findChild<QLabel*>();
    auto* keyword = static_cast<QLineEdit*>(find->Control(Dlg::IDC_KEYWORD));
    Click(1);
    const struct Step
    {
        const char* keyword;
        int button;
        const char* heading;
        QList<int> selected;
    } steps[] = {
        {"sock", Dlg::IDC_NEXT, "没有找到", {1}},
        {"sock", Dlg::IDC_PREVIOUS, "没有找到", {1}},
        {"coat", -1, "相册搜索", {1}},
        {"coat", Dlg::IDC_NEXT, "相册搜索", {2}},
        {"boot", Dlg::IDC_PREVIOUS, "没有找到", {2}},
        {"hat", Dlg::IDC_PREVIOUS, "相册搜索", {0}},
    };
    for (const Step& step : steps)
    {
        keyword->setText(QString::fromUtf8(step.keyword));
        if (step.button != -1)
            static_cast<QAbstractButton*>(find->Control(step.button))->click();
        EXPECT_EQ(heading->text(), QString::fromUtf8(step.heading)) << step.keyword;
        EXPECT_TRUE(heading->isVisible());
        EXPECT_EQ(m_window.SelectedGridItems(), step.selected) << step.keyword;
    }
    EXPECT_TRUE(m_messages.isEmpty());
}

TEST_F(WindowFindTest, FilterShowsMatchingTitlesWithTheirRecordPositions)
{
    for (const char* title : {"hat", "abc shoe", "ABC coat", "sock", "xabc", "Abc belt"})
        AddRecord(QString::fromUtf8(title), -1);
    ClickLink(IDC_FIND);
    m_strKeyword = QStringLiteral(" abc ");
    ClickLink(IDC_FILTER);
    EXPECT_FALSE(FindWindow()->isVisible());
    EXPECT_EQ(m_filterShowedNext, QStringLiteral("筛选"));
    EXPECT_EQ(Titles(), (QStringList{QStringLiteral("abc shoe"), QStringLiteral("xabc")}));
    EXPECT_EQ(Positions(), (std::vector<int>{1, 4}));
    EXPECT_EQ(CellText(1, 0), QStringLiteral("0002"));
    // The filter served this one refill.
    EXPECT_TRUE(m_window.Core().m_strFilter.Get().isEmpty());
    // Hidden by the filter, the find window no longer keeps clicks to one row.
    Click(0);
    Click(1, Qt::ControlModifier);
    EXPECT_EQ(m_window.SelectedGridItems(), (QList<int>{1, 4}));

    // Cancelled, the grid stays as it is; an empty keyword shows every item.
    m_nFilterButton = Dlg::IDC_CLOSE;
    m_strKeyword = QStringLiteral("hat");
    ClickLink(IDC_FILTER);
    EXPECT_EQ(Positions(), (std::vector<int>{1, 4}));
    m_nFilterButton = Dlg::IDC_NEXT;
    m_strKeyword.clear();
    ClickLink(IDC_FILTER);
    EXPECT_EQ(Positions(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(WindowFindTest, ExportWritesEveryItemRowAsGbkLines)
{
    AddRecord(QStringLiteral("a,b"), -1);
    AddRecord(QStringLiteral("it's"), 7, 2);
    AddRecord(QStringLiteral("中文"), 12, 1);
    AddRecord(QString::fromUtf8("x\xF0\x9F\x98\x80y"), 0);
    m_window.ResetGrid();
    RefillGrid(m_window.Core());

    // Cancelled: nothing is written.
    ClickLink(IDC_EXPORT);
    EXPECT_TRUE(QDir(m_dir.path()).entryList({QStringLiteral("*.csv")}).isEmpty());

    m_strExportFile = m_dir.filePath(QStringLiteral("items.csv"));
    ClickLink(IDC_EXPORT);
    QFile file(m_strExportFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // 未知, 私密相册, 加密相册 and 中文 in GBK.
    const QByteArray unknown("\xCE\xB4\xD6\xAA");
    const QByteArray privateAlbum("\xCB\xBD\xC3\xDC\xCF\xE0\xB2\xE1");
    const QByteArray encrypted("\xBC\xD3\xC3\xDC\xCF\xE0\xB2\xE1");
    const QByteArray chinese("\xD6\xD0\xCE\xC4");
    const QByteArray expected = "0001,a','b," + unknown + ",,,,\r\n" + "0002,its,   7," +
                                privateAlbum + ",,,\r\n" + "0003," + chinese + ",  12," +
                                encrypted + ",,,\r\n" + "0004,x?y,   0,,,,\r\n";
    EXPECT_EQ(file.readAll(), expected);
    EXPECT_TRUE(m_messages.isEmpty());
}

} // namespace
