// SPDX-License-Identifier: GPL-3.0-or-later

#include <functional>
#include <memory>

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTextBrowser>
#include <QTextDocumentFragment>

#include "app/dlgmanual.h"
#include "app/menucommands.h"
#include "app/vantrelmenu.h"
#include "core/uitranslation.h"
#include "settings/programoptions.h"
#include "tests/app/smalldialogs.h"
#include "tests/app/windowtestfixture.h"

namespace
{

bool HasChineseCharacter(const QString& text)
{
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.script() == QChar::Script_Han; });
}

// The captions a user reads on a window or dialog: its title, and the text
// of every label, button, check box, group box and list of choices in it.
// An editable box holds what the user typed or the program remembered, not
// a caption.
QStringList Captions(const QWidget& window)
{
    QStringList captions{window.windowTitle()};
    for (const QWidget* control : window.findChildren<const QWidget*>())
    {
        if (const auto* label = qobject_cast<const QLabel*>(control))
            captions.append(QTextDocumentFragment::fromHtml(label->text()).toPlainText());
        else if (const auto* button = qobject_cast<const QAbstractButton*>(control))
            captions.append(button->text());
        else if (const auto* group = qobject_cast<const QGroupBox*>(control))
            captions.append(group->title());
        else if (const auto* box = qobject_cast<const QComboBox*>(control);
                 box && !box->isEditable())
        {
            for (int i = 0; i < box->count(); ++i)
                captions.append(box->itemText(i));
        }
    }
    return captions;
}

void ExpectEnglish(const QStringList& texts, const std::string& where)
{
    for (const QString& text : texts)
        EXPECT_FALSE(HasChineseCharacter(text)) << where << ": " << text.toStdString();
}

// The English texts, installed before the window is made.
class EnglishTexts
{
protected:
    const CUiTranslation m_translation{UiLanguage::English};
};

// The main window as it starts in English.
class EnglishWindowTest : protected EnglishTexts, public WindowTest
{
};

// Every caption of the window, every entry of its menus and every heading of
// its grid reads English; only the language entry names Chinese in its own
// words.
TEST_F(EnglishWindowTest, TheWindowItsMenusAndItsGridReadEnglish)
{
    ASSERT_TRUE(m_translation.Installed());
    ExpectEnglish(Captions(m_window), "window");

    CVantrelMenu& menu = m_window.Menu();
    const QAction* chinese = menu.Action(ID_LANGCHINESE);
    const auto* languageMenu = qobject_cast<const QMenu*>(chinese->parent());
    ASSERT_NE(languageMenu, nullptr);
    QStringList entries;
    for (const QMenu* popup : menu.findChildren<const QMenu*>())
    {
        if (popup != languageMenu)
            entries.append(popup->title());
        for (const QAction* action : popup->actions())
        {
            if (action != chinese && action->menu() != languageMenu)
                entries.append(action->text());
        }
    }
    EXPECT_GT(entries.size(), 30);
    ExpectEnglish(entries, "menu");
    EXPECT_EQ(menu.Action(ID_LANGENGLISH)->text(), QStringLiteral("English"));

    const QAbstractItemModel* cells = m_window.Grid().model();
    QStringList headings;
    for (int column = 0; column < cells->columnCount(); ++column)
        headings.append(cells->headerData(column, Qt::Horizontal).toString());
    ExpectEnglish(headings, "grid");
}

// The option dialogs, the About box and the find and filter windows read
// English.
TEST_F(EnglishWindowTest, TheDialogsReadEnglish)
{
    const auto dialogs = SmallDialogMakers();
    for (const auto& make : dialogs)
    {
        const std::unique_ptr<QDialog> dialog = make();
        ExpectEnglish(Captions(*dialog), dialog->windowTitle().toStdString());
    }
}

// A listing and its status lines, the messages of a download with nothing
// chosen and of an address that cannot be read, and the note on a language
// chosen for the next start: all English.
TEST_F(EnglishWindowTest, StatusLinesAndMessagesReadEnglish)
{
    ServeGbk(m_server, "http://shop6.taobao.com/?search=y&viewType=grid&pageNum=1",
             ListingPage({{QStringLiteral("61"), QStringLiteral("帽子"), QStringLiteral("1")},
                          {QStringLiteral("62"), QStringLiteral("鞋子"), QStringLiteral("2")}},
                         false));
    GetList(QStringLiteral("http://shop6.taobao.com/"));
    ASSERT_EQ(m_window.Grid().RowCount(), 2);
    EXPECT_EQ(Text(IDC_STATE1), QStringLiteral("Album list complete: 2 albums"));
    ExpectEnglish({Text(IDC_GETLIST), Text(IDC_ALBUMBOX), Text(IDC_STATE1), Text(IDC_STATE2)},
                  "listed");

    static_cast<QPushButton*>(m_window.Control(IDC_DOWNLOAD))->click();
    ASSERT_TRUE(
        ServeUntil([this] { return !m_messages.isEmpty() && !m_window.Jobs().JobsRunning(); }));
    GetList(QStringLiteral("https://shop6.taobao.com/"));
    ASSERT_EQ(m_messages.size(), 2) << m_messages.join(u'\n').toStdString();
    ExpectEnglish(m_messages, "messages");
}

// The manual of the English window is the user's guide in English.
TEST_F(EnglishWindowTest, TheManualIsTheUsersGuideInEnglish)
{
    m_window.Menu().Action(ID_INSTRUCTIONS)->trigger();
    const auto* manual = m_window.findChild<CDlgManual*>();
    ASSERT_NE(manual, nullptr);
    const QString guide = manual->Browser().toPlainText();
    EXPECT_TRUE(guide.contains(QStringLiteral("Get list"))) << guide.left(200).toStdString();
    EXPECT_FALSE(guide.contains(QStringLiteral("获取相册")));
    EXPECT_FALSE(guide.contains(QStringLiteral("build.sh")));
}

// Started in English for this run alone (kestrow.ini keeps Chinese), the
// language entry marks English, the language the user sees. Choosing
// Chinese marks it then, and the note that it comes at the next start is
// told in English and in Chinese.
TEST_F(EnglishWindowTest, TheLanguageEntryMarksTheLanguageTheWindowSpeaks)
{
    ASSERT_EQ(ReadProgramOptions(m_window.Core().m_strAppDir).uiLanguage, UiLanguage::Chinese);
    CVantrelMenu& menu = m_window.Menu();
    const auto openLanguages = [&menu]
    { emit qobject_cast<QMenu*>(menu.Action(ID_DOWNSET)->parent())->aboutToShow(); };
    openLanguages();
    EXPECT_TRUE(menu.Action(ID_LANGENGLISH)->isChecked());
    EXPECT_FALSE(menu.Action(ID_LANGCHINESE)->isChecked());
    menu.Action(ID_LANGCHINESE)->trigger();
    openLanguages();
    EXPECT_TRUE(menu.Action(ID_LANGCHINESE)->isChecked());
    EXPECT_EQ(m_messages, QStringList{QStringLiteral("The language changes at the next start.\n"
                                                     "界面语言将在下次启动时生效。")});
}

} // namespace
