// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/dlgsaveset.h"

#include <cstring>
#include <memory>

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "tests/app/dialoglayoutcheck.h"

namespace
{

using Dlg = CDlgSaveSet;

const int kTextIds[] = {Dlg::IDC_PREFIX,    Dlg::IDC_SUFFIX,      Dlg::IDC_REPLACEFROM,
                        Dlg::IDC_REPLACETO, Dlg::IDC_ALBUMPREFIX, Dlg::IDC_ALBUMSUFFIX};
const int kModeIds[] = {Dlg::IDC_NAMEDESC, Dlg::IDC_NAMESEQ, Dlg::IDC_NAMEURL, Dlg::IDC_ALBUMNAME,
                        Dlg::IDC_ALBUMNONE};

ST_SAVESET OpeningRecord()
{
    ST_SAVESET record{};
    SetFieldText(record.szPrefix, u"pre_?3");
    SetFieldText(record.szSuffix, u"_suf");
    SetFieldText(record.szReplaceFrom, u"旧");
    SetFieldText(record.szReplaceTo, u"新");
    SetFieldText(record.szAlbumPrefix, u"?9_");
    SetFieldText(record.szAlbumSuffix, u"");
    record.wFlags = SAVE_FIXORDER | SAVE_SKIPDONE | SAVE_DESCONLY;
    record.nNameMode = 1;
    record.nAlbumMode = 1;
    return record;
}

bool SameRecord(const ST_SAVESET& a, const ST_SAVESET& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The dialog shown on a record, its message boxes recorded.
class DlgSaveSetTest : public testing::Test
{
protected:
    DlgSaveSetTest() { Open(m_opening); }

    void Open(const ST_SAVESET& values)
    {
        m_messages.clear();
        m_pDialog = std::make_unique<CDlgSaveSet>(values);
        m_pDialog->m_showMessage = [this](const QString& text) { m_messages.append(text); };
        m_pDialog->show();
    }
    QLineEdit* Edit(int id) const { return static_cast<QLineEdit*>(m_pDialog->Control(id)); }
    QRadioButton* Radio(int id) const { return static_cast<QRadioButton*>(m_pDialog->Control(id)); }
    // The control numbers of the checked radio buttons.
    std::vector<int> Checked() const
    {
        std::vector<int> checked;
        for (int id : kModeIds)
        {
            if (Radio(id)->isChecked())
                checked.push_back(id);
        }
        return checked;
    }
    void ClickOk() const
    {
        static_cast<QPushButton*>(m_pDialog->Control(Dlg::IDC_CONFIRM))->click();
    }

    const ST_SAVESET m_opening = OpeningRecord();
    std::unique_ptr<CDlgSaveSet> m_pDialog;
    QStringList m_messages;
};

TEST_F(DlgSaveSetTest, OpeningShowsTheTextsAndModes)
{
    EXPECT_EQ(m_pDialog->windowTitle(), QStringLiteral("设置"));
    const QString expected[] = {QStringLiteral("pre_?3"), QStringLiteral("_suf"),
                                QStringLiteral("旧"),     QStringLiteral("新"),
                                QStringLiteral("?9_"),    QString()};
    for (size_t i = 0; i < std::size(kTextIds); ++i)
        EXPECT_EQ(Edit(kTextIds[i])->text(), expected[i]) << kTextIds[i];
    EXPECT_EQ(Checked(), (std::vector<int>{Dlg::IDC_NAMESEQ, Dlg::IDC_ALBUMNONE}));
    EXPECT_EQ(Radio(Dlg::IDC_NAMEURL)->text(), QStringLiteral("网址"));
    EXPECT_EQ(Radio(Dlg::IDC_ALBUMNAME)->text(), QStringLiteral("相册名"));
    EXPECT_TRUE(static_cast<QPushButton*>(m_pDialog->Control(Dlg::IDC_CONFIRM))->isDefault());
}

TEST_F(DlgSaveSetTest, OkWithoutChangesGivesTheSameRecord)
{
    ClickOk();
    EXPECT_EQ(m_pDialog->result(), QDialog::Accepted);
    EXPECT_TRUE(SameRecord(m_pDialog->Values(), m_opening));
    EXPECT_TRUE(m_messages.isEmpty());
}

TEST_F(DlgSaveSetTest, OkStoresEachEditAndGroupInItsField)
{
    const QString texts[] = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                             QStringLiteral("d"), QStringLiteral("e"), QStringLiteral("f")};
    for (size_t i = 0; i < std::size(kTextIds); ++i)
        Edit(kTextIds[i])->setText(texts[i]);
    Radio(Dlg::IDC_NAMEURL)->click();
    Radio(Dlg::IDC_ALBUMNAME)->click();
    ClickOk();
    ST_SAVESET expected = m_opening;
    SetFieldText(expected.szPrefix, u"a");
    SetFieldText(expected.szSuffix, u"b");
    SetFieldText(expected.szReplaceFrom, u"c");
    SetFieldText(expected.szReplaceTo, u"d");
    SetFieldText(expected.szAlbumPrefix, u"e");
    SetFieldText(expected.szAlbumSuffix, u"f");
    expected.nNameMode = 2;
    expected.nAlbumMode = 0;
    EXPECT_EQ(m_pDialog->result(), QDialog::Accepted);
    EXPECT_TRUE(SameRecord(m_pDialog->Values(), expected));
}

// At most 38 UTF-16 units are kept, and a surrogate pair that the cut would
// split is dropped whole.
TEST_F(DlgSaveSetTest, OkCutsEachTextTo38Units)
{
    const QString pair = QStringLiteral("😀");
    const QString a37(37, u'a');
    struct Case
    {
        QString typed;
        QString stored;
    } cases[] = {
        {a37 + u'b', a37 + u'b'},
        {a37 + QStringLiteral("bcd"), a37 + u'b'},
        {a37 + pair, a37},
        {a37 + u'b' + pair, a37 + u'b'},
        {QString(36, u'a') + pair + u'z', QString(36, u'a') + pair},
        {QString(50, u'汉'), QString(38, u'汉')},
    };
    for (const Case& c : cases)
    {
        Open(m_opening);
        for (int id : kTextIds)
            Edit(id)->setText(c.typed);
        ClickOk();
        const ST_SAVESET& values = m_pDialog->Values();
        for (const auto* field :
             {&values.szPrefix, &values.szSuffix, &values.szReplaceFrom, &values.szReplaceTo,
              &values.szAlbumPrefix, &values.szAlbumSuffix})
        {
            EXPECT_EQ(FieldText(*field), c.stored) << c.typed.size();
            EXPECT_EQ((*field)[kNamingChars - 1], 0) << c.typed.size();
        }
    }
}

// A stored mode that no button stands for checks none of its group; OK then
// keeps it, reporting a folder mode out of range first.
TEST_F(DlgSaveSetTest, StoredModeOutsideTheGroups)
{
    const QString rangeMessage = QStringLiteral("请输入一个介于 0 和 1 之间的整数。");
    struct Case
    {
        std::uint8_t nameMode;
        std::uint8_t albumMode;
        int clicked; // a radio button clicked before OK, or -1
        std::vector<int> checked;
        std::uint8_t storedName;
        std::uint8_t storedAlbum;
        QStringList messages;
    } cases[] = {
        {3, 0, -1, {Dlg::IDC_ALBUMNAME}, 3, 0, {}},
        {0, 2, -1, {Dlg::IDC_NAMEDESC}, 0, 2, {rangeMessage}},
        {255, 255, -1, {}, 255, 255, {rangeMessage}},
        {0, 2, Dlg::IDC_ALBUMNONE, {Dlg::IDC_NAMEDESC}, 0, 1, {}},
        {7, 1, Dlg::IDC_NAMESEQ, {Dlg::IDC_ALBUMNONE}, 1, 1, {}},
    };
    for (const Case& c : cases)
    {
        ST_SAVESET opening = m_opening;
        opening.nNameMode = c.nameMode;
        opening.nAlbumMode = c.albumMode;
        Open(opening);
        EXPECT_EQ(Checked(), c.checked) << int(c.nameMode) << "/" << int(c.albumMode);
        if (c.clicked != -1)
            Radio(c.clicked)->click();
        ClickOk();
        EXPECT_EQ(m_messages, c.messages) << int(c.nameMode) << "/" << int(c.albumMode);
        EXPECT_EQ(m_pDialog->result(), QDialog::Accepted);
        EXPECT_EQ(m_pDialog->Values().nNameMode, c.storedName);
        EXPECT_EQ(m_pDialog->Values().nAlbumMode, c.storedAlbum);
        EXPECT_EQ(m_pDialog->Values().wFlags, m_opening.wFlags);
    }
}

TEST_F(DlgSaveSetTest, HelpLinkShowsTheHelpText)
{
    const char16_t* const pieces[] = {
        u"设置前后缀，可以在图片本来的文件名前后加上指定的字符\n如：图片本来的文件名为：zarfo.jpg，"
        u"如果前缀为空，后缀为_com\n则最后图片名将变为zarfo_com.jpg\n",
        u"如果前缀为www_，后缀为_com\n则最后图片名将变为www_zarfo_com.jpg\n",
        u"相册名那里前后缀一样\n同时，支持转义字符，当前后缀中含有转义字符时，程序会将转义字符转换"
        u"为"
        u"转义字符所表示的字符串\n",
        u"转义字符如下（问号为英文的问号，相册名的转义字符只支持?1,?3,?9）：\n",
        u"?1:相册名称\n?2:图片在相册中的序号\n?3:相册在列表中的序号(格式为：1,2,3...)\n?4:未定义\n"
        u"?5:未定义\n?6:选中的相册数\n?7:总共的相册数(选中的+未选中的)\n?9:相册在列表中的序号("
        u"格式为：0001,0002,0003...)",
    };
    QString expected;
    for (const char16_t* piece : pieces)
        expected += QString::fromUtf16(piece);
    auto* link = static_cast<QLabel*>(m_pDialog->Control(Dlg::IDC_NAMINGHELP));
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(4, link->height() / 2));
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_EQ(m_messages[0], expected);
    EXPECT_TRUE(m_pDialog->isVisible());
}

// Escape and the caption button close without taking anything typed.
TEST_F(DlgSaveSetTest, ClosingWithoutOkKeepsTheOpeningValues)
{
    for (const bool byEscape : {true, false})
    {
        Open(m_opening);
        Edit(Dlg::IDC_PREFIX)->setText(QStringLiteral("changed"));
        Radio(Dlg::IDC_NAMEDESC)->click();
        if (byEscape)
            QTest::keyClick(Edit(Dlg::IDC_PREFIX), Qt::Key_Escape);
        else
            m_pDialog->close();
        EXPECT_FALSE(m_pDialog->isVisible()) << byEscape;
        EXPECT_EQ(m_pDialog->result(), QDialog::Rejected) << byEscape;
        EXPECT_TRUE(SameRecord(m_pDialog->Values(), m_opening)) << byEscape;
    }
}

TEST_F(DlgSaveSetTest, EnterInAnEditPressesOk)
{
    Edit(Dlg::IDC_ALBUMSUFFIX)->setText(QStringLiteral("_end"));
    QTest::keyClick(Edit(Dlg::IDC_ALBUMSUFFIX), Qt::Key_Return);
    EXPECT_EQ(m_pDialog->result(), QDialog::Accepted);
    EXPECT_EQ(FieldText(m_pDialog->Values().szAlbumSuffix), QStringLiteral("_end"));
}

// Row by row; a radio group is one stop, its buttons are chosen with the
// arrow keys. The help link is a stop of its own before "确 定".
TEST_F(DlgSaveSetTest, TabGoesRowByRow)
{
    std::vector<int> ids(std::begin(kTextIds), std::end(kTextIds));
    ids.insert(ids.end(), std::begin(kModeIds), std::end(kModeIds));
    ids.push_back(Dlg::IDC_NAMINGHELP);
    ids.push_back(Dlg::IDC_CONFIRM);
    EXPECT_EQ(
        TabOrder(*m_pDialog, Dlg::IDC_PREFIX, ids),
        (std::vector<int>{Dlg::IDC_PREFIX, Dlg::IDC_NAMEDESC, Dlg::IDC_SUFFIX, Dlg::IDC_REPLACEFROM,
                          Dlg::IDC_REPLACETO, Dlg::IDC_ALBUMPREFIX, Dlg::IDC_ALBUMNAME,
                          Dlg::IDC_ALBUMSUFFIX, Dlg::IDC_NAMINGHELP, Dlg::IDC_CONFIRM}));
}

// Tab from the last edit lands on the help link, where Enter shows the help
// rather than pressing OK; the next Tab lands on "确 定", which then looks
// different from the default button it was while an edit had the focus.
TEST_F(DlgSaveSetTest, TabReachesTheHelpLinkAndMarksTheFocusedButton)
{
    m_pDialog->activateWindow();
    QCoreApplication::processEvents();
    auto* confirm = static_cast<QPushButton*>(m_pDialog->Control(Dlg::IDC_CONFIRM));
    Edit(Dlg::IDC_ALBUMSUFFIX)->setFocus();
    const QImage unfocused = confirm->grab().toImage();

    QTest::keyClick(m_pDialog->focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(m_pDialog->focusWidget(), m_pDialog->Control(Dlg::IDC_NAMINGHELP));
    QTest::keyClick(m_pDialog->focusWidget(), Qt::Key_Return);
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_messages[0].startsWith(QStringLiteral("设置前后缀")));
    EXPECT_TRUE(m_pDialog->isVisible());

    QTest::keyClick(m_pDialog->focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(m_pDialog->focusWidget(), confirm);
    EXPECT_NE(confirm->grab().toImage(), unfocused);
}

TEST_F(DlgSaveSetTest, CaptionsShowWholeWithoutOverlap)
{
    ExpectCaptionsFitWithoutOverlap(*m_pDialog);
}

} // namespace
