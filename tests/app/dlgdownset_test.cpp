// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/dlgdownset.h"

#include <cstring>
#include <memory>

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "tests/app/dialoglayoutcheck.h"

namespace
{

using Dlg = CDlgDownSet;

constexpr ST_DOWNSET kOpening{.nMinKB = 3, .nMaxKB = 2048, .nThreads = 5, .nTimeout = 30};

bool SameRecord(const ST_DOWNSET& a, const ST_DOWNSET& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The dialog shown on the opening values, its message boxes recorded.
class DlgDownSetTest : public testing::Test
{
protected:
    DlgDownSetTest() { Open(kOpening); }

    void Open(const ST_DOWNSET& values)
    {
        m_messages.clear();
        m_pDialog = std::make_unique<CDlgDownSet>(values);
        m_pDialog->m_showMessage = [this](const QString& text) { m_messages.append(text); };
        m_pDialog->show();
    }
    QLineEdit* Edit(int id) const { return static_cast<QLineEdit*>(m_pDialog->Control(id)); }
    void ClickOk() const
    {
        static_cast<QPushButton*>(m_pDialog->Control(Dlg::IDC_CONFIRM))->click();
    }

    std::unique_ptr<CDlgDownSet> m_pDialog;
    QStringList m_messages;
};

TEST_F(DlgDownSetTest, OpeningShowsTheNumbersAsSignedDecimals)
{
    EXPECT_EQ(m_pDialog->windowTitle(), QStringLiteral("设置"));
    EXPECT_EQ(Edit(Dlg::IDC_THREADS)->text(), QStringLiteral("5"));
    EXPECT_EQ(Edit(Dlg::IDC_TIMEOUT)->text(), QStringLiteral("30"));
    EXPECT_EQ(Edit(Dlg::IDC_MINKB)->text(), QStringLiteral("3"));
    EXPECT_EQ(Edit(Dlg::IDC_MAXKB)->text(), QStringLiteral("2048"));
    Open({.nMinKB = 0, .nMaxKB = 65535, .nThreads = 15, .nTimeout = 10});
    EXPECT_EQ(Edit(Dlg::IDC_MINKB)->text(), QStringLiteral("0"));
    EXPECT_EQ(Edit(Dlg::IDC_MAXKB)->text(), QStringLiteral("65535"));
    auto* ok = static_cast<QPushButton*>(m_pDialog->Control(Dlg::IDC_CONFIRM));
    EXPECT_EQ(ok->text(), QStringLiteral("确 定"));
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(m_pDialog->minimumSize(), m_pDialog->maximumSize());
}

// Each edit reads like atoi, cut to 16 bits; then the thread count and the
// time-out decide.
TEST_F(DlgDownSetTest, OkReadsTheEditsAndChecksThreadsAndTimeout)
{
    struct Case
    {
        const char* threads;
        const char* timeout;
        const char* minKB;
        const char* maxKB;
        bool accepted;
        ST_DOWNSET expected; // when accepted
    } cases[] = {
        {"0", "30", "3", "2048", false, {}},
        {"16", "30", "3", "2048", false, {}},
        {"5", "9", "3", "2048", false, {}},
        {"15", "10", "3", "2048", true, {3, 2048, 15, 10}},
        {"1", "65535", "3", "2048", true, {3, 2048, 1, 65535}},
        {"abc", "30", "3", "2048", false, {}},
        {"5", "30", "abc", "", true, {0, 0, 5, 30}},
        {"5", "30", "3", "70000", true, {3, 4464, 5, 30}},
        {"-1", "30", "3", "2048", false, {}},
        {"  12abc", "\t+20 s", "3", "2048", true, {3, 2048, 12, 20}},
        {"65537", "30", "3", "2048", true, {3, 2048, 1, 30}},
        {"5", "-65506", "3", "2048", true, {3, 2048, 5, 30}},
        {"5", "30", "-99999999999", "99999999999", true, {0, 65535, 5, 30}},
    };
    for (const Case& c : cases)
    {
        const std::string name =
            std::string(c.threads) + "/" + c.timeout + "/" + c.minKB + "/" + c.maxKB;
        Open(kOpening);
        Edit(Dlg::IDC_THREADS)->setText(QString::fromUtf8(c.threads));
        Edit(Dlg::IDC_TIMEOUT)->setText(QString::fromUtf8(c.timeout));
        Edit(Dlg::IDC_MINKB)->setText(QString::fromUtf8(c.minKB));
        Edit(Dlg::IDC_MAXKB)->setText(QString::fromUtf8(c.maxKB));
        ClickOk();
        if (c.accepted)
        {
            EXPECT_EQ(m_pDialog->result(), QDialog::Accepted) << name;
            EXPECT_FALSE(m_pDialog->isVisible()) << name;
            EXPECT_TRUE(SameRecord(m_pDialog->Values(), c.expected)) << name;
            EXPECT_TRUE(m_messages.isEmpty()) << name;
        }
        else
        {
            EXPECT_TRUE(m_pDialog->isVisible()) << name;
            EXPECT_TRUE(SameRecord(m_pDialog->Values(), kOpening)) << name;
            EXPECT_EQ(m_messages, QStringList{QStringLiteral("参数错误")}) << name;
        }
    }
}

// The smallest picture may not be larger than the largest, unless the
// largest is 0 (no limit): such a pair is refused, the message naming the
// smallest, which gets the focus. Sizes compare as stored, cut to 16 bits.
TEST_F(DlgDownSetTest, OkRefusesASmallestSizeAboveTheLargest)
{
    const struct Case
    {
        const char* minKB;
        const char* maxKB;
        bool accepted;
    } cases[] = {
        {"100", "50", false}, {"1", "0", true},     {"100", "100", true}, {"50", "100", true},
        {"65535", "0", true}, {"70000", "4463", false}, {"70000", "4464", true},
        {"2", "abc", true},   {"3", "2", false},
    };
    for (const Case& c : cases)
    {
        const std::string name = std::string(c.minKB) + "/" + c.maxKB;
        Open(kOpening);
        Edit(Dlg::IDC_MINKB)->setText(QString::fromUtf8(c.minKB));
        Edit(Dlg::IDC_MAXKB)->setText(QString::fromUtf8(c.maxKB));
        Edit(Dlg::IDC_THREADS)->setFocus();
        ClickOk();
        EXPECT_EQ(m_pDialog->isVisible(), !c.accepted) << name;
        if (c.accepted)
        {
            EXPECT_EQ(m_pDialog->result(), QDialog::Accepted) << name;
            EXPECT_TRUE(m_messages.isEmpty()) << name;
            continue;
        }
        EXPECT_TRUE(SameRecord(m_pDialog->Values(), kOpening)) << name;
        ASSERT_EQ(m_messages.size(), 1) << name;
        EXPECT_TRUE(m_messages.front().startsWith(QStringLiteral("参数错误"))) << name;
        EXPECT_TRUE(m_messages.front().contains(QStringLiteral("图片最小值"))) << name;
        EXPECT_EQ(m_pDialog->focusWidget(), Edit(Dlg::IDC_MINKB)) << name;
    }
}

// Refused values never leave the dialog: closing it afterwards, by Escape or
// by the caption button, gives the opening values back.
TEST_F(DlgDownSetTest, ClosingAfterARefusalKeepsTheOpeningValues)
{
    for (const bool byEscape : {true, false})
    {
        Open(kOpening);
        Edit(Dlg::IDC_THREADS)->setText(QStringLiteral("0"));
        Edit(Dlg::IDC_MAXKB)->setText(QStringLiteral("9"));
        ClickOk();
        ASSERT_TRUE(m_pDialog->isVisible());
        if (byEscape)
            QTest::keyClick(Edit(Dlg::IDC_MAXKB), Qt::Key_Escape);
        else
            m_pDialog->close();
        EXPECT_FALSE(m_pDialog->isVisible()) << byEscape;
        EXPECT_EQ(m_pDialog->result(), QDialog::Rejected) << byEscape;
        EXPECT_TRUE(SameRecord(m_pDialog->Values(), kOpening)) << byEscape;
    }
}

TEST_F(DlgDownSetTest, EnterInAnEditPressesOk)
{
    Edit(Dlg::IDC_TIMEOUT)->setText(QStringLiteral("60"));
    QTest::keyClick(Edit(Dlg::IDC_TIMEOUT), Qt::Key_Return);
    EXPECT_EQ(m_pDialog->result(), QDialog::Accepted);
    EXPECT_EQ(m_pDialog->Values().nTimeout, 60);
}

TEST_F(DlgDownSetTest, TabGoesDownTheRowsToOk)
{
    const std::vector<int> ids = {Dlg::IDC_THREADS, Dlg::IDC_TIMEOUT, Dlg::IDC_MINKB,
                                  Dlg::IDC_MAXKB, Dlg::IDC_CONFIRM};
    EXPECT_EQ(TabOrder(*m_pDialog, Dlg::IDC_THREADS, ids), ids);
}

TEST_F(DlgDownSetTest, CaptionsShowWholeWithoutCoveringTheEdits)
{
    ExpectCaptionsFitWithoutOverlap(*m_pDialog);
}

} // namespace
