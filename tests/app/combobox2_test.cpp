// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/combobox2.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace
{

// Drives CComboBox2 with key presses and checks its history, its drop-down list and its
// suggestions against each other. AddHistory feeds all three: History keeps the entries in the
// order added, the drop-down sorts them without regard to case, and the suggestions show them in
// lower case. Most tests use the fixture's focused box and read the suggestions from the
// completer's popup. Texts only turns UTF-8 literals into the list type the comparisons need.
QStringList Texts(const std::vector<const char*>& texts)
{
    QStringList list;
    for (const char* text : texts)
        list.append(QString::fromUtf8(text));
    return list;
}

// A shown history box with the keyboard focus, as the user types into it.
class HistoryBoxTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_box.show();
        m_box.activateWindow();
        m_box.setFocus();
        // A fatal failure here or below keeps the test body from running, so the tests may use
        // m_pSuggestions without a check.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_box));
        // The completer is a child of the box and goes with it; the fixture only borrows the
        // pointer.
        m_pSuggestions = m_box.findChild<QCompleter*>();
        ASSERT_NE(m_pSuggestions, nullptr);
    }

    void Type(const QString& text) { QTest::keyClicks(m_box.lineEdit(), text); }
    QString EditText() const { return m_box.lineEdit()->text(); }
    bool SuggestionsShown() const { return m_pSuggestions->popup()->isVisible(); }
    // A hidden popup gives an empty list whatever rows the model holds, so an expected empty list
    // means that nothing is shown.
    QStringList Suggestions() const
    {
        QStringList shown;
        if (!SuggestionsShown())
            return shown;
        const QAbstractItemModel* rows = m_pSuggestions->completionModel();
        for (int row = 0; row < rows->rowCount(); ++row)
            shown.append(rows->index(row, 0).data().toString());
        return shown;
    }
    // The box's own items, in the case in which they were added, unlike the suggestions.
    QStringList Items() const
    {
        QStringList items;
        for (int row = 0; row < m_box.count(); ++row)
            items.append(m_box.itemText(row));
        return items;
    }

    CComboBox2 m_box;
    QCompleter* m_pSuggestions = nullptr;
};

TEST_F(HistoryBoxTest, Typing_SuggestsTheEntriesThatContainTheTextInLowerCase)
{
    for (const char* entry : {"https://Shop.TAOBAO.com/", "https://item.jd.com/1",
                              "D:/Pictures/Taobao", "https://detail.tmall.com/"})
        m_box.AddHistory(QString::fromUtf8(entry));
    struct Case
    {
        const char* typed;
        std::vector<const char*> expected; // in the drop-down's order; empty: none shown
    } cases[] = {
        {"TAOBAO", {"d:/pictures/taobao", "https://shop.taobao.com/"}},
        {"Jd.c", {"https://item.jd.com/1"}},
        {"https://",
         {"https://detail.tmall.com/", "https://item.jd.com/1", "https://shop.taobao.com/"}},
        {"pictures/taobao/", {}},
        {"nowhere", {}},
    };
    for (const Case& c : cases)
    {
        // Each case starts from an empty field, or its text would be appended to the one before.
        m_box.clearEditText();
        Type(QString::fromUtf8(c.typed));
        // The typed text stays as typed, and the drop-down stays closed.
        EXPECT_EQ(EditText(), QString::fromUtf8(c.typed));
        EXPECT_FALSE(m_box.view()->isVisible()) << c.typed;
        EXPECT_EQ(Suggestions(), Texts(c.expected)) << c.typed;
    }
}

TEST_F(HistoryBoxTest, Suggestions_CloseWhenNothingMatchesOrTheTextIsGone)
{
    m_box.AddHistory(QStringLiteral("https://shop.taobao.com/"));
    Type(QStringLiteral("tao"));
    ASSERT_TRUE(SuggestionsShown());
    Type(QStringLiteral("x"));
    EXPECT_FALSE(SuggestionsShown());

    // Removing the "x" leaves "tao", which matches again.
    QTest::keyClick(m_box.lineEdit(), Qt::Key_Backspace);
    ASSERT_TRUE(SuggestionsShown());
    // Three more take away "tao" itself. Every entry contains the empty text, yet none is
    // suggested for it.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(m_box.lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(EditText(), QString());
    EXPECT_FALSE(SuggestionsShown());
}

TEST_F(HistoryBoxTest, PickingASuggestion_PutsTheLowerCasedEntryAndNotifies)
{
    m_box.AddHistory(QStringLiteral("https://Shop.Taobao.com/"));
    QSignalSpy changes(&m_box, &QComboBox::editTextChanged);
    Type(QStringLiteral("SHOP"));
    // One signal for each of the four letters: showing suggestions adds none.
    EXPECT_EQ(changes.count(), 4);
    ASSERT_TRUE(SuggestionsShown());

    QAbstractItemView* popup = m_pSuggestions->popup();
    // The keys go to the popup, not to the edit field: Down moves to the first suggestion and
    // Return takes it.
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_FALSE(SuggestionsShown());
    EXPECT_EQ(EditText(), QStringLiteral("https://shop.taobao.com/"));
    ASSERT_FALSE(changes.isEmpty());
    // Only the last signal is checked, so the pick may send more than one as long as the final
    // text is reported.
    EXPECT_EQ(changes.last().at(0).toString(), QStringLiteral("https://shop.taobao.com/"));
    // Leaving the field keeps the picked text as it is.
    m_box.clearFocus();
    EXPECT_EQ(EditText(), QStringLiteral("https://shop.taobao.com/"));
}

TEST_F(HistoryBoxTest, DropDown_ShowsEveryEntrySortedWhateverTheOrderAdded)
{
    const QStringList sorted =
        Texts({"C:/pics", "c:/Pics/new", "https://a.com/", "https://B.com/", "https://b.com/x"});
    QStringList added = sorted;
    std::reverse(added.begin(), added.end());
    // After the reversal and this swap the order is b.com/x, c:/Pics/new, a.com, B.com, C:/pics,
    // which is sorted in neither direction.
    std::swap(added[1], added[3]);
    for (const QStringList& order : {sorted, added})
    {
        CComboBox2 box;
        box.setEditText(QStringLiteral("typed"));
        // The spy is created after the text is set, so that change is not counted.
        QSignalSpy changes(&box, &QComboBox::editTextChanged);
        for (const QString& entry : order)
            box.AddHistory(entry);
        EXPECT_EQ(box.History(), order);
        // Adding an entry leaves the edit text alone, and the window hears nothing.
        EXPECT_EQ(box.currentText(), QStringLiteral("typed"));
        EXPECT_EQ(changes.count(), 0);

        box.show();
        box.showPopup();
        EXPECT_TRUE(box.view()->isVisible());
        QStringList shown;
        for (int row = 0; row < box.view()->model()->rowCount(); ++row)
            shown.append(box.view()->model()->index(row, 0).data().toString());
        EXPECT_EQ(shown, sorted) << order.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(box.currentText(), QStringLiteral("typed"));
        box.hidePopup();
    }
}

TEST_F(HistoryBoxTest, Enter_InsertsNothingAndKeepsTheTypedText)
{
    m_box.AddHistory(QStringLiteral("https://Shop.Taobao.com/"));
    // A new text, and one that differs from the entry only in case.
    for (const QString& typed :
         {QStringLiteral("https://new.example/"), QStringLiteral("HTTPS://SHOP.TAOBAO.COM/")})
    {
        m_box.clearEditText();
        Type(typed);
        QTest::keyClick(m_box.lineEdit(), Qt::Key_Return);
        // A standard editable QComboBox adds the typed text to its items on Enter. Here the items
        // and the history both stay at the one entry, and the second text is not replaced by the
        // entry's spelling.
        EXPECT_EQ(Items(), QStringList{QStringLiteral("https://Shop.Taobao.com/")});
        EXPECT_EQ(m_box.History().size(), 1);
        EXPECT_EQ(EditText(), typed);
    }
}

TEST_F(HistoryBoxTest, EntriesAddedAfterTypingBegan_AreSuggested)
{
    Type(QStringLiteral("tao"));
    EXPECT_FALSE(SuggestionsShown());
    m_box.AddHistory(QStringLiteral("https://shop.TAOBAO.com/"));
    EXPECT_EQ(EditText(), QStringLiteral("tao"));
    // The popup is looked at only after one more key, which must search the entry added since
    // typing began.
    Type(QStringLiteral("b"));
    EXPECT_EQ(Suggestions(), QStringList{QStringLiteral("https://shop.taobao.com/")});
}

} // namespace
