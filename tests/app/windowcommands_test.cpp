// SPDX-License-Identifier: GPL-3.0-or-later

#include <atomic>
#include <cstring>
#include <future>
#include <thread>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QRadioButton>
#include <QTextBrowser>
#include <QThread>
#include <QUrl>

#include "app/dlgaria2.h"
#include "app/dlgdownset.h"
#include "app/dlgmanual.h"
#include "app/dlgsaveset.h"
#include "app/droppedpath.h"
#include "app/menucommands.h"
#include "app/vantrelmenu.h"
#include "net/hostpacing.h"
#include "net/netenvironment.h"
#include "settings/extsettings.h"
#include "settings/programoptions.h"
#include "tests/app/windowtestfixture.h"
#include "tests/support/httpsshops.h"

namespace
{

// Byte offsets of the Taobao slot's records in soft.dat.
constexpr int kDownSetOffset = kSiteTaobao * 8;
// The naming records start after 192 bytes and are 484 bytes apart; a download record takes 8
// bytes, four 16-bit fields. The switches' flags sit at byte 480 of a naming record.
constexpr int kSaveSetOffset = 192 + kSiteTaobao * 484;

// The main window with its openers, dialogs and folder chooser answered by
// the test.
class WindowCommandsTest : public WindowTest
{
protected:
    // The base fixture is set up first, then the two openers are replaced by recorders. m_openUrl
    // answers true for an address that was shown; answering false makes the window tell the user,
    // as OpenSaysSoWhenNothingShowsTheFolder checks.
    void SetUp() override
    {
        WindowTest::SetUp();
        m_window.m_openUrl = [this](const QUrl& address)
        {
            m_opened.append(address);
            return true;
        };
        m_window.m_openLoginWindow = [this](const QString& address, const QString&)
        { m_logins.append(address); };
    }

    // Read afresh from the disk at each call, so a check on it proves that the window has saved
    // and not just changed its settings in memory. A file that cannot be opened gives an empty
    // array.
    QByteArray SoftDat() const
    {
        QFile file(m_dir.filePath(QStringLiteral("soft.dat")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Copies the two bytes instead of casting the pointer, as an offset need not be aligned. They
    // are read in the machine's own byte order, and both must lie inside the array.
    static std::uint16_t U16At(const QByteArray& bytes, int offset)
    {
        std::uint16_t value = 0;
        std::memcpy(&value, bytes.constData() + offset, sizeof value);
        return value;
    }
    std::uint16_t StoredFlags() const { return U16At(SoftDat(), kSaveSetOffset + 480); }

    // Triggers the entry as a click would: a checkable entry flips its mark, and a greyed one does
    // nothing. The assertion leaves just this helper, so the calling test goes on after an unknown
    // command.
    void Choose(int command)
    {
        QAction* action = m_window.Menu().Action(command);
        ASSERT_NE(action, nullptr) << command;
        action->trigger();
    }

    // Opens the settings pop-up the way a click on the menu bar does.
    void OpenSettingsPopup()
    {
        // An entry's parent is the pop-up that holds it, which is how the settings pop-up is found
        // without its title. Emitting aboutToShow runs the window's preparation of marks and
        // greying with no menu on the screen.
        auto* popup = qobject_cast<QMenu*>(m_window.Menu().Action(ID_DOWNSET)->parent());
        ASSERT_NE(popup, nullptr);
        emit popup->aboutToShow();
    }

    // Lists the drop-down's entries, which are apart from the text in the box: a path can be shown
    // without being remembered, as ADroppedFolderBecomesTheSavePathOnce shows.
    QStringList SavePathHistory()
    {
        auto* box = static_cast<QComboBox*>(m_window.Control(IDC_SAVEPATH));
        QStringList entries;
        for (int i = 0; i < box->count(); ++i)
            entries.append(box->itemText(i));
        return entries;
    }

    void Drop(const QString& path)
    {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        // A drop reaches the window that accepted the drag's entry.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        // sendEvent returns after the event has been handled, so the event and the data it points
        // to can live on the stack.
        QCoreApplication::sendEvent(&m_window, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&m_window, &drop);
    }

    QList<QUrl> m_opened;
    QStringList m_logins;
};

// Each command is chosen twice, so the test needs no knowledge of the flags it starts from: the
// first choice must flip one bit and the second must flip it back. With flags of 0 and a bit of 4,
// say, the file holds 4 and then 0.
TEST_F(WindowCommandsTest, SwitchesFlipTheirBitInTheTaobaoSlotAndSave)
{
    const struct
    {
        int command;
        std::uint16_t bit;
    } switches[] = {
        {ID_THUNDERONLY, SAVE_THUNDERONLY}, {ID_ORIGNAMEFILE, SAVE_ORIGNAMEFILE},
        {ID_FIXORDER, SAVE_FIXORDER},       {ID_FIXFORMAT, SAVE_FIXFORMAT},
        {ID_SKIPDONE, SAVE_SKIPDONE},       {ID_OPENFOLDER, SAVE_OPENFOLDER},
    };
    const QByteArray start = SoftDat();
    for (const auto& entry : switches)
    {
        const std::uint16_t before = StoredFlags();
        Choose(entry.command);
        EXPECT_EQ(StoredFlags(), before ^ entry.bit) << entry.command;
        Choose(entry.command);
        EXPECT_EQ(StoredFlags(), before) << entry.command;
    }
    // After the round trips the file is as it was: no other slot changed.
    EXPECT_EQ(SoftDat(), start);
}

TEST_F(WindowCommandsTest, TheTwoPictureChoicesExcludeEachOther)
{
    // Starts with the description choice, so the main choice has something to clear. Choosing the
    // marked one again clears it and leaves neither set.
    Choose(ID_DESCONLY);
    EXPECT_EQ(StoredFlags() & (SAVE_MAINONLY | SAVE_DESCONLY), SAVE_DESCONLY);
    Choose(ID_MAINONLY);
    EXPECT_EQ(StoredFlags() & (SAVE_MAINONLY | SAVE_DESCONLY), SAVE_MAINONLY);
    Choose(ID_MAINONLY);
    EXPECT_EQ(StoredFlags() & (SAVE_MAINONLY | SAVE_DESCONLY), 0);
}

TEST_F(WindowCommandsTest, OpeningAPopupMarksTheTaobaoSlotsSwitchesAndGreysOtherSites)
{
    {
        // The lock ends with the block, before the pop-up's preparation reads the same settings.
        std::lock_guard lock(m_window.Core().m_settingsMutex);
        m_window.Core().m_settings.saveSet[kSiteTaobao].wFlags = SAVE_FIXORDER | SAVE_DESCONLY;
        // Slot 0 gets other bits, so a mark taken from the wrong slot shows up in the loop below.
        m_window.Core().m_settings.saveSet[0].wFlags = SAVE_SKIPDONE | SAVE_YUPOOBIG;
    }
    OpenSettingsPopup();
    for (const ST_SWITCHCOMMAND& entry : kSwitchCommands)
    {
        const bool set = entry.bit == SAVE_FIXORDER || entry.bit == SAVE_DESCONLY;
        EXPECT_EQ(m_window.Menu().Action(entry.command)->isChecked(), set) << entry.command;
    }
    EXPECT_FALSE(m_window.Menu().Action(ID_YUPOOBIG)->isEnabled());
    EXPECT_TRUE(m_window.Menu().Action(ID_MAINONLY)->isEnabled());
    EXPECT_TRUE(m_window.Menu().Action(ID_DESCONLY)->isEnabled());

    // The greyed import and export pop-up does nothing.
    const QByteArray before = SoftDat();
    // Goes straight to the handler, because triggering a greyed entry would stop in Qt and prove
    // nothing about the window.
    for (const int command :
         {int(ID_IMPORTLIST), int(ID_EXPORTLIST), int(ID_EXPORTTHUNDER), 32777, 32823})
        m_window.OnMenuCommand(command);
    EXPECT_FALSE(
        qobject_cast<QMenu*>(m_window.Menu().Action(ID_IMPORTLIST)->parent())->isEnabled());
    EXPECT_EQ(SoftDat(), before);
    EXPECT_TRUE(m_opened.isEmpty());
    EXPECT_TRUE(m_logins.isEmpty());
}

// Today's mode is a switch of the program: its mark follows the core, not a
// slot's flags, and it lives in kestrow.ini while soft.dat keeps its bytes.
TEST_F(WindowCommandsTest, TodayPagesSwitchFlipsTheModeAndKeepsItOutOfSoftDat)
{
    QAction* today = m_window.Menu().Action(ID_TODAYPAGES);
    ASSERT_NE(today, nullptr);
    EXPECT_EQ(today->text(), QStringLiteral("读取新版页面"));
    EXPECT_TRUE(today->isCheckable());
    auto* settings = qobject_cast<QMenu*>(m_window.Menu().Action(ID_DOWNSET)->parent());
    ASSERT_EQ(today->parent(), settings);
    const QList<QAction*> items = settings->actions();
    const qsizetype at = items.indexOf(today);
    // indexOf gives -1 for an entry that is not in the pop-up, which fails here too, before the
    // entries above it are looked up.
    ASSERT_GT(at, 0);
    EXPECT_TRUE(items[at - 1]->isSeparator());
    EXPECT_EQ(items[at - 2], m_window.Menu().Action(ID_YUPOOBIG));
    EXPECT_EQ(SwitchBit(ID_TODAYPAGES), 0);

    // The mark shows the mode, whatever the slot's bits say.
    CVantrelCore& core = m_window.Core();
    EXPECT_FALSE(core.m_bTodayPages);
    for (const bool mode : {true, false})
    {
        {
            std::lock_guard lock(core.m_settingsMutex);
            // The flags are set against the mode: none while it is on, all 16 bits while it is
            // off. A mark read from the slot would be wrong in both passes.
            core.m_settings.saveSet[kSiteTaobao].wFlags = mode ? 0 : 0xffff;
        }
        core.m_bTodayPages = mode;
        OpenSettingsPopup();
        EXPECT_EQ(today->isChecked(), mode);
        EXPECT_TRUE(today->isEnabled());
    }
    for (int site = 0; site < kSiteSlots; ++site)
    {
        // No flags, the mode on, and one slot after another: unlike ID_YUPOOBIG, which is greyed
        // for the Taobao slot, this entry has to stay usable at each site.
        m_window.Menu().PrepareSwitches(0, site, true);
        EXPECT_TRUE(today->isEnabled()) << site;
        EXPECT_TRUE(today->isChecked()) << site;
    }

    // soft.dat as the window keeps it before the mode changes.
    Choose(ID_SKIPDONE);
    const QByteArray softDat = SoftDat();
    ASSERT_FALSE(softDat.isEmpty());
    // The odd number of choices ends with the mode on, which differs from the start value, so the
    // new window below cannot pass by showing a default.
    for (const bool expected : {true, false, true})
    {
        Choose(ID_TODAYPAGES);
        EXPECT_EQ(core.m_bTodayPages, expected);
        EXPECT_EQ(ReadProgramOptions(core.m_strAppDir).bTodayPages, expected);
        EXPECT_EQ(SoftDat(), softDat);
    }
    EXPECT_TRUE(m_messages.isEmpty());

    // The next start is in the mode chosen last.
    CVantrelDlg restarted;
    restarted.OnInitDialog(m_dir.path());
    EXPECT_TRUE(restarted.Core().m_bTodayPages);
    EXPECT_EQ(SoftDat(), softDat);
}

// The pictures of the items' choices and the items' main videos are
// switches of the program as well, each kept beside today's mode and apart
// from the other.
TEST_F(WindowCommandsTest, ChoicePicturesAndMainVideoSwitchesAreKeptBesideTodaysMode)
{
    // Pairs a command with the two places its switch lives in: the atomic in the core that holds
    // the present value, and the field of the options read back from kestrow.ini. The pointers to
    // members let one loop check both switches.
    const struct
    {
        int command;
        const char16_t* text;
        std::atomic<bool> CVantrelCore::*current;
        bool ST_PROGRAMOPTIONS::*kept;
    } switches[] = {
        {ID_CHOICEPICTURES, u"下载颜色分类图片", &CVantrelCore::m_bChoicePictures,
         &ST_PROGRAMOPTIONS::bChoicePictures},
        {ID_MAINVIDEOS, u"下载主图视频", &CVantrelCore::m_bMainVideos,
         &ST_PROGRAMOPTIONS::bMainVideos},
    };
    CVantrelCore& core = m_window.Core();
    // Turned on first, so that the check of bTodayPages in the loop fails if saving one switch
    // writes the others back to their defaults.
    Choose(ID_TODAYPAGES);
    for (const auto& entry : switches)
    {
        QAction* action = m_window.Menu().Action(entry.command);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), QString::fromUtf16(entry.text));
        EXPECT_TRUE(action->isCheckable());
        OpenSettingsPopup();
        EXPECT_FALSE(action->isChecked());
        for (const bool expected : {true, false, true})
        {
            Choose(entry.command);
            EXPECT_EQ(core.*entry.current, expected);
            const ST_PROGRAMOPTIONS kept = ReadProgramOptions(core.m_strAppDir);
            EXPECT_EQ(kept.*entry.kept, expected);
            EXPECT_TRUE(kept.bTodayPages);
            OpenSettingsPopup();
            EXPECT_EQ(action->isChecked(), expected);
        }
    }
    CVantrelDlg restarted;
    restarted.OnInitDialog(m_dir.path());
    EXPECT_TRUE(restarted.Core().m_bChoicePictures);
    EXPECT_TRUE(restarted.Core().m_bMainVideos);
}

TEST_F(WindowCommandsTest, TodayPagesSwitchTellsWhenKestrowIniCannotBeWritten)
{
    // A folder in the file's place: no write can replace it.
    const QString path = ProgramOptionsPath(m_window.Core().m_strAppDir);
    ASSERT_TRUE(QDir().mkpath(path));
    Choose(ID_TODAYPAGES);
    EXPECT_EQ(m_messages, QStringList{QStringLiteral("无法保存设置：") + path});
    // The mode holds for this run all the same.
    EXPECT_TRUE(m_window.Core().m_bTodayPages);
}

// The language chosen in the menu is kept for the next start and marked in
// the menu; the window says the change comes then, in its own language and
// in the one chosen, and nothing when the choice is the language it speaks.
TEST_F(WindowCommandsTest, TheLanguageChosenIsKeptForTheNextStart)
{
    // English is chosen first because the window speaks Chinese: this one is a change and brings
    // the message. Going back to Chinese is saved as well, but leaves the message count at 1.
    CVantrelCore& core = m_window.Core();
    Choose(ID_LANGENGLISH);
    EXPECT_EQ(ReadProgramOptions(core.m_strAppDir).uiLanguage, UiLanguage::English);
    EXPECT_EQ(m_messages, QStringList{QStringLiteral("界面语言将在下次启动时生效。\n"
                                                     "The language changes at the next start.")});
    OpenSettingsPopup();
    EXPECT_TRUE(m_window.Menu().Action(ID_LANGENGLISH)->isChecked());
    EXPECT_FALSE(m_window.Menu().Action(ID_LANGCHINESE)->isChecked());
    Choose(ID_LANGCHINESE);
    EXPECT_EQ(ReadProgramOptions(core.m_strAppDir).uiLanguage, UiLanguage::Chinese);
    EXPECT_EQ(m_messages.size(), 1);
}

// "访问速度" in the settings pop-up offers three paces: a new program folder
// goes at 中; the one chosen holds for the next call, keeps the hosts'
// slowdowns, is marked, and is kept for the next start. A gap set by hand
// is none of them.
TEST_F(WindowCommandsTest, ThePaceChosenHoldsAtOnceAndIsKept)
{
    const struct
    {
        int command;
        const char16_t* text;
        DataPace pace;
    } entries[] = {
        {ID_PACESLOW, u"慢", DataPace::Slow},
        {ID_PACENORMAL, u"中", DataPace::Normal},
        {ID_PACEFAST, u"快", DataPace::Fast},
    };
    // Returns the commands of all marked paces, after the pop-up has been prepared. Comparing the
    // whole list shows at once that the right entry is marked and that no other one is; a gap that
    // fits no pace gives an empty list.
    const auto marked = [this, &entries]
    {
        OpenSettingsPopup();
        QList<int> commands;
        for (const auto& entry : entries)
        {
            if (m_window.Menu().Action(entry.command)->isChecked())
                commands.append(entry.command);
        }
        return commands;
    };
    for (const auto& entry : entries)
    {
        QAction* action = m_window.Menu().Action(entry.command);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), QString::fromUtf16(entry.text));
        EXPECT_TRUE(action->isCheckable());
        const auto* popup = qobject_cast<const QMenu*>(action->parent());
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->title(), QStringLiteral("访问速度"));
    }
    CVantrelCore& core = m_window.Core();
    EXPECT_EQ(core.CurrentDataPace(), DataPace::Normal);
    EXPECT_EQ(marked(), QList<int>{ID_PACENORMAL});

    const QString host = QStringLiteral("h5api.m.taobao.com");
    // One check met on this host doubles its gap. In the loop the doubled value must follow each
    // new pace: for a gap g the pace gives g and the host 2 * g, so choosing a pace replaces the
    // base and keeps the slowdown.
    SharedHostPacing()->MetCheck(host);
    for (const auto& entry : entries)
    {
        SCOPED_TRACE(entry.command);
        Choose(entry.command);
        const std::chrono::milliseconds gap(DataPaceGapMs(entry.pace));
        EXPECT_EQ(SharedHostPacing()->Pace().gap, gap);
        EXPECT_EQ(SharedHostPacing()->Pace().jitter, gap);
        EXPECT_EQ(SharedHostPacing()->GapOf(host), 2 * gap);
        const ST_PROGRAMOPTIONS kept = ReadProgramOptions(core.m_strAppDir);
        EXPECT_EQ(DataPaceOf(kept.nDataGapMs, kept.nDataJitterMs), entry.pace);
        EXPECT_EQ(marked(), QList<int>{entry.command});
    }
    // The loop ended at Fast and a new folder starts at Normal; Slow is neither, so the new window
    // can have it from this last choice alone.
    Choose(ID_PACESLOW);
    EXPECT_TRUE(m_messages.isEmpty());
    {
        CVantrelDlg restarted;
        restarted.OnInitDialog(m_dir.path());
        EXPECT_EQ(restarted.Core().CurrentDataPace(), DataPace::Slow);
    }

    ST_PROGRAMOPTIONS byHand = ReadProgramOptions(core.m_strAppDir);
    // Just the gap is changed, the jitter stays that of Slow. The pair now fits none of the three,
    // so CurrentDataPace has no value and no entry is marked.
    byHand.nDataGapMs = 2000;
    ASSERT_TRUE(SaveProgramOptions(byHand, core.m_strAppDir));
    core.LoadSettings();
    EXPECT_EQ(core.CurrentDataPace(), std::nullopt);
    EXPECT_TRUE(marked().isEmpty());
    // The pacing is shared beyond this window, so the default pace is put back for the tests that
    // run after this one.
    SetHostPace({});
}

// What the aria2 dialog accepts holds for the next download and is kept in
// kestrow.ini; a dialog closed without OK changes nothing.
TEST_F(WindowCommandsTest, TheAria2DialogKeepsWhatItAccepts)
{
    CVantrelCore& core = m_window.Core();
    // The pass without OK comes first, while the settings are still untouched: had it stored the
    // fields, bEnabled would be true where false is expected.
    for (const bool bAccept : {false, true})
    {
        // Takes the place of the modal run: the dialog is filled and its button clicked without an
        // event loop. The cast throws when the command brings another dialog, and result() stays
        // at Rejected unless the click accepted it.
        m_window.m_runDialog = [bAccept](QDialog& dialog)
        {
            auto& aria2 = dynamic_cast<CDlgAria2&>(dialog);
            static_cast<QCheckBox*>(aria2.Control(CDlgAria2::IDC_ENABLED))->setChecked(true);
            static_cast<QLineEdit*>(aria2.Control(CDlgAria2::IDC_ADDRESS))
                ->setText(QStringLiteral("http://127.0.0.1:6800/jsonrpc"));
            static_cast<QLineEdit*>(aria2.Control(CDlgAria2::IDC_SECRET))
                ->setText(QStringLiteral("s3cret"));
            if (bAccept)
                static_cast<QPushButton*>(aria2.Control(CDlgAria2::IDC_CONFIRM))->click();
            return dialog.result();
        };
        Choose(ID_ARIA2);
        EXPECT_EQ(core.Aria2Target().bEnabled, bAccept);
        const ST_ARIA2TARGET kept = ReadProgramOptions(core.m_strAppDir).aria2;
        EXPECT_EQ(kept.bEnabled, bAccept);
        EXPECT_EQ(kept.strSecret, bAccept ? QStringLiteral("s3cret") : QString());
    }
    EXPECT_TRUE(m_messages.isEmpty());
}

TEST_F(WindowCommandsTest, EveryPopupHasAnAcceleratorAndItsCommandsInOrder)
{
    QStringList titles;
    QList<QList<int>> commands;
    for (QAction* top : m_window.Menu().actions())
    {
        titles.append(top->text());
        QList<int> numbers;
        if (QMenu* popup = top->menu())
        {
            for (QAction* item : popup->actions())
            {
                // Looks the entry's number up backwards by asking the menu for each command in
                // turn. Separators match none. The paces belong to a pop-up of their own inside
                // the settings, so they do not appear in these lists.
                for (int command = ID_FIRSTCOMMAND; command <= ID_LASTCOMMAND; ++command)
                {
                    if (m_window.Menu().Action(command) == item)
                        numbers.append(command);
                }
            }
        }
        commands.append(numbers);
    }
    EXPECT_EQ(titles,
              (QStringList{QStringLiteral("<登录>(&L)"), QStringLiteral("<设置>(&S)"),
                           QStringLiteral("<导入/导出>(&I)"), QStringLiteral("<辅助功能>(&T)"),
                           QString(13, u' '), QStringLiteral("<帮助>(&H)")}));
    const QList<QList<int>> expected{
        {32781, 32782, 32789, 32790, 32791, 32792, 32793, 32794, 32803, 32813, 32815, 32795},
        {32778, 32779, 32802, 32804, 32799, 32800, 32774, 32812, 32808, 32814, 32776, 32816, 32817,
         32824, 32820, 32825},
        {32811, 32809, 32810},
        {32807},
        {},
        {32806, 32773, 32772, 32775},
    };
    EXPECT_EQ(commands, expected);
    EXPECT_FALSE(m_window.Menu().actions()[4]->isEnabled());
}

TEST_F(WindowCommandsTest, DownloadParametersReachTheFileOnlyWhenAccepted)
{
    QStringList dialogMessages;
    // Fills the dialog, presses OK and, when it stays open, closes it as
    // Escape does.
    const auto answer = [&dialogMessages](const QStringList& texts)
    {
        // The handler is run after this call has returned, so it keeps its own copy of the texts;
        // the messages are taken by reference and must outlive it.
        return [&dialogMessages, texts](QDialog& dialog)
        {
            auto& down = dynamic_cast<CDlgDownSet&>(dialog);
            down.m_showMessage = [&dialogMessages](const QString& text)
            { dialogMessages.append(text); };
            // Shown first, because the check after OK tells a refused dialog from an accepted one
            // by its still being visible.
            dialog.show();
            // The texts come as threads, timeout, smallest and largest size, while the fields are
            // numbered from 1000 with the sizes first. "8" goes to 1002 and ends up at byte 4 of
            // the record, "3" goes to 1000 and ends up at byte 0.
            const int ids[] = {1002, 1003, 1000, 1001};
            for (int i = 0; i < 4; ++i)
                static_cast<QLineEdit*>(down.Control(ids[i]))->setText(texts[i]);
            static_cast<QPushButton*>(down.Control(1023))->click();
            if (dialog.isVisible())
                dialog.reject();
            return dialog.result();
        };
    };
    m_window.m_runDialog = answer(
        {QStringLiteral("8"), QStringLiteral("20"), QStringLiteral("3"), QStringLiteral("70000")});
    Choose(ID_DOWNSET);
    QByteArray bytes = SoftDat();
    EXPECT_EQ(U16At(bytes, kDownSetOffset + 0), 3);    // nMinKB
    // 70000 - 65536 = 4464: the dialog accepts the larger number without a message, and the file
    // holds what is left of it.
    EXPECT_EQ(U16At(bytes, kDownSetOffset + 2), 4464); // nMaxKB, cut to 16 bits
    EXPECT_EQ(U16At(bytes, kDownSetOffset + 4), 8);    // nThreads
    EXPECT_EQ(U16At(bytes, kDownSetOffset + 6), 20);   // nTimeout
    EXPECT_TRUE(dialogMessages.isEmpty());

    // Refused, then closed: neither the file nor the settings a download
    // would take change.
    m_window.m_runDialog = answer(
        {QStringLiteral("0"), QStringLiteral("20"), QStringLiteral("1"), QStringLiteral("2")});
    Choose(ID_DOWNSET);
    EXPECT_EQ(dialogMessages, QStringList{QStringLiteral("参数错误")});
    EXPECT_EQ(SoftDat(), bytes);
    // Checks the settings in memory too: a download started now would still take the 8 threads
    // accepted before, not the refused 0.
    EXPECT_EQ(m_window.Core().TakeSlotSettings().downSet.nThreads, 8);
}

TEST_F(WindowCommandsTest, NamingRulesReachTheFileAtTheirOffsets)
{
    // Controls 1000 and 1003 are the prefix and the album suffix; the radio buttons 1017 and 1020
    // set the two modes to 1. The suffix is stored as typed, its question mark included.
    m_window.m_runDialog = [](QDialog& dialog)
    {
        auto& naming = dynamic_cast<CDlgSaveSet&>(dialog);
        dialog.show();
        static_cast<QLineEdit*>(naming.Control(1000))->setText(QStringLiteral("店_"));
        static_cast<QLineEdit*>(naming.Control(1003))->setText(QStringLiteral("_?9"));
        static_cast<QRadioButton*>(naming.Control(1017))->setChecked(true);
        static_cast<QRadioButton*>(naming.Control(1020))->setChecked(true);
        static_cast<QPushButton*>(naming.Control(1023))->click();
        return dialog.result();
    };
    // Turns one switch on first, as the dialog saves the same record that holds the flags. With
    // flags of 0 a cleared field would go unnoticed; the check of SAVE_SKIPDONE below makes sure
    // they are not 0.
    Choose(ID_SKIPDONE);
    const std::uint16_t flags = StoredFlags();
    Choose(ID_SAVESET);
    const QByteArray bytes = SoftDat();
    ST_SAVESET stored{};
    std::memcpy(&stored, bytes.constData() + kSaveSetOffset, sizeof stored);
    EXPECT_EQ(FieldText(stored.szPrefix), QStringLiteral("店_"));
    EXPECT_EQ(FieldText(stored.szAlbumSuffix), QStringLiteral("_?9"));
    EXPECT_EQ(stored.nNameMode, 1);
    EXPECT_EQ(stored.nAlbumMode, 1);
    EXPECT_EQ(stored.wFlags, flags); // the switches stay as they were
    EXPECT_NE(flags & SAVE_SKIPDONE, 0);

    // Closed without OK: nothing is written.
    m_window.m_runDialog = [](QDialog& dialog)
    {
        dialog.show();
        static_cast<QLineEdit*>(dynamic_cast<CDlgSaveSet&>(dialog).Control(1000))
            ->setText(QStringLiteral("lost"));
        dialog.reject();
        return dialog.result();
    };
    Choose(ID_SAVESET);
    EXPECT_EQ(SoftDat(), bytes);
}

TEST_F(WindowCommandsTest, TheChosenFolderBecomesTheRememberedSavePath)
{
    const QString folder = m_dir.filePath(QStringLiteral("图片"));
    // One answer for each of the three clicks: an empty one for a cancelled chooser, the folder,
    // and the folder with a slash. takeFirst needs an entry left, so a further click would need a
    // further answer.
    QStringList answers{QString(), folder, folder + QLatin1Char('/')};
    m_window.m_chooseFolder = [&answers] { return answers.takeFirst(); };
    const QString before = Text(IDC_SAVEPATH);
    static_cast<QPushButton*>(m_window.Control(IDC_SETPATH))->click(); // cancelled
    EXPECT_EQ(Text(IDC_SAVEPATH), before);
    EXPECT_TRUE(SavePathHistory().isEmpty());

    static_cast<QPushButton*>(m_window.Control(IDC_SETPATH))->click();
    const QString expected = folder + QLatin1Char('/');
    EXPECT_EQ(Text(IDC_SAVEPATH), expected);
    EXPECT_EQ(SavePathHistory(), QStringList{expected});
    ST_SOFTDATA stored{};
    std::memcpy(&stored, SoftDat().constData(), sizeof stored);
    EXPECT_EQ(FieldText(stored.szPathHistory[0]), expected);

    // The answer ends in a slash this time, but both forms lead to the same path, so the history
    // gets no second entry.
    static_cast<QPushButton*>(m_window.Control(IDC_SETPATH))->click(); // the same again
    EXPECT_EQ(SavePathHistory(), QStringList{expected});

    // The next start shows it.
    CVantrelDlg restarted;
    restarted.OnInitDialog(m_dir.path());
    EXPECT_EQ(restarted.ControlText(IDC_SAVEPATH), expected);
}

// The choice is made from the text alone, so these paths need not exist. A dot after the last
// slash makes the name a file, which is cut off; otherwise the whole path is kept and ends in one
// slash. In "/a.b/c" the dot comes before the last slash and does not count.
TEST(SavePathFromDrop, FilesGiveTheirFolderAndFoldersThemselves)
{
    const struct
    {
        const char* dropped;
        const char* savePath;
    } cases[] = {
        {"/pics/a.jpg", "/pics/"},
        {"/pics", "/pics/"},
        {"/pics/", "/pics/"},
        {"/photos.old", "/"}, // a dot in a folder's name reads as a file
        {"/pics/readme", "/pics/readme/"},
        {"/a.b/c", "/a.b/c/"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SavePathFromDrop(QString::fromUtf8(c.dropped)), QString::fromUtf8(c.savePath))
            << c.dropped;
    // The limit is 512 characters with the closing slash. One slash, 510 letters and the added
    // slash make 512 and pass; one letter more makes 513 and gives an empty path.
    EXPECT_EQ(SavePathFromDrop(QLatin1Char('/') + QString(510, u'x')).size(), 512);
    EXPECT_EQ(SavePathFromDrop(QLatin1Char('/') + QString(511, u'x')), QString());
}

TEST_F(WindowCommandsTest, ADroppedFolderBecomesTheSavePathOnce)
{
    // Neither folder is created: the dot in picture.jpg alone makes it a file, and its folder is
    // taken. DROP differs from Drop just in case, so the box shows the new spelling while the
    // history keeps the first and gains nothing.
    const QString folder = m_dir.filePath(QStringLiteral("Drop"));
    Drop(folder + QStringLiteral("/picture.jpg"));
    EXPECT_EQ(Text(IDC_SAVEPATH), folder + QLatin1Char('/'));
    Drop(m_dir.filePath(QStringLiteral("DROP")));
    EXPECT_EQ(Text(IDC_SAVEPATH), m_dir.filePath(QStringLiteral("DROP/")));
    EXPECT_EQ(SavePathHistory(), QStringList{folder + QLatin1Char('/')});
}

// "打开" shows the save path until a job named a shop; while the pool runs,
// the folder it fills; afterwards, the folder of the shop just stored.
TEST_F(WindowCommandsTest, OpenShowsThePoolsFolderWhileItRunsElseTheShopsFolder)
{
    ServeGbk(
        m_server, "http://shop8.taobao.com/?search=y&viewType=grid&pageNum=1",
        ListingPage({{QStringLiteral("81"), QStringLiteral("围巾"), QStringLiteral("1")}}, false));
    ServeGbk(m_server, "http://item.taobao.com/item.htm?id=81",
             QStringLiteral("<html><script>c={descUrl:\"http://dsc.example/81.js\"}</script><ul "
                            "id=\"J_UlThumb\"><li><img "
                            "src=\"http://img.example/w81.jpg_60x60.jpg\"></li></ul></html>"));
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> requests{0};
    m_server.Route(
        "http://img.example/w81.jpg",
        [&requests, released](const httplib::Request& request, httplib::Response& response)
        {
            // Counted before the wait, so that the test can click while the picture is still held
            // and the pool is sure to run.
            ++requests;
            released.wait_for(std::chrono::seconds(20));
            TestHttpServer::Body("picture", "image/jpeg")(request, response);
        });
    // Keeps the listing of one item from starting its download by itself; the first click on "打开"
    // has to come before a job has named a shop's folder.
    m_window.Core().m_bAutoDownload = false;
    GetList(QStringLiteral("http://shop8.taobao.com/"));
    QTemporaryDir save;
    m_window.SetControlText(IDC_SAVEPATH, save.path());
    auto* open = static_cast<QPushButton*>(m_window.Control(IDC_OPENPATH));
    open->click();
    ASSERT_EQ(m_opened, QList<QUrl>{QUrl::fromLocalFile(save.path())});

    m_window.Control(IDC_SELECTALL)->setProperty("checked", true);
    static_cast<QPushButton*>(m_window.Control(IDC_DOWNLOAD))->click();
    ASSERT_TRUE(ServeUntil([&] { return requests > 0; }));
    open->click();
    // Released before the assertion, so a failure does not leave the pool waiting out the 20
    // seconds.
    release.set_value();
    ASSERT_EQ(m_opened.size(), 2);
    const QString filled = m_opened[1].toLocalFile();
    EXPECT_TRUE(filled.startsWith(save.path() + QLatin1Char('/'))) << filled.toStdString();
    EXPECT_TRUE(filled.endsWith(QStringLiteral("围巾/"))) << filled.toStdString();

    ASSERT_TRUE(ServeUntil([this] { return !m_window.Jobs().JobsRunning(); }));
    m_window.Jobs().WaitForJobs();
    open->click();
    ASSERT_EQ(m_opened.size(), 3);
    // cleanPath drops the closing slash first; with it, path() would give the album's folder
    // itself. "save/shop/围巾/" thus becomes "save/shop".
    const QString shop = QFileInfo(QDir::cleanPath(filled)).path();
    EXPECT_NE(QDir::cleanPath(shop), QDir::cleanPath(save.path()));
    EXPECT_EQ(QDir::cleanPath(m_opened.last().toLocalFile()), shop);
    EXPECT_TRUE(m_messages.isEmpty());
}

// When nothing can show the folder, the user is told which one it was.
TEST_F(WindowCommandsTest, OpenSaysSoWhenNothingShowsTheFolder)
{
    QTemporaryDir save;
    m_window.SetControlText(IDC_SAVEPATH, save.path());
    m_window.m_openUrl = [this](const QUrl& address)
    {
        m_opened.append(address);
        return false;
    };
    static_cast<QPushButton*>(m_window.Control(IDC_OPENPATH))->click();
    ASSERT_EQ(m_opened.size(), 1);
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_messages.front().contains(QDir::toNativeSeparators(save.path())))
        << m_messages.front().toStdString();
}

TEST_F(WindowCommandsTest, LoginEntriesOpenTheirStartAddresses)
{
    auto* site = static_cast<QComboBox*>(m_window.Control(IDC_SITE));
    // The blanks around the number are part of the test: at site 0 the text is trimmed and 12345
    // is added to the start address. At site 11 the box is not used, and "12a45" is no number, so
    // both give the bare start address.
    m_window.SetControlText(IDC_URL, QStringLiteral(" 12345 "));
    site->setCurrentIndex(11);
    Choose(ID_LOGINQZONE);
    site->setCurrentIndex(0);
    Choose(ID_LOGINQZONE);
    m_window.SetControlText(IDC_URL, QStringLiteral("12a45"));
    Choose(ID_LOGINQZONE);
    Choose(ID_LOGINMOKO);
    Choose(ID_LOGINTAOBAO);
    ASSERT_EQ(m_logins.size(), 5);
    EXPECT_EQ(m_logins[0], QStringLiteral("http://user.qzone.qq.com/"));
    EXPECT_EQ(m_logins[1], QStringLiteral("http://user.qzone.qq.com/12345"));
    EXPECT_EQ(m_logins[2], QStringLiteral("http://user.qzone.qq.com/"));
    EXPECT_EQ(
        m_logins[3],
        QStringLiteral("http://www.moko.cc/jsps/common/login.jsp?tourl=http%3A//www.moko.cc/"));
    EXPECT_EQ(m_logins[4], QStringLiteral("https://login.taobao.com/member/login.jhtml"));
    EXPECT_TRUE(m_opened.isEmpty());

    // Without a login window the entries do nothing.
    m_window.m_openLoginWindow = nullptr;
    // Goes through the whole range of command numbers and triggers those whose pop-up is the login
    // one; numbers without an entry give a null pointer and are skipped. None may fall back to the
    // browser.
    for (int command = ID_FIRSTCOMMAND; command <= ID_LASTCOMMAND; ++command)
    {
        if (QAction* action = m_window.Menu().Action(command);
            action != nullptr && qobject_cast<QMenu*>(action->parent())->title().contains(u"登录"))
            action->trigger();
    }
    EXPECT_TRUE(m_opened.isEmpty());
}

// A job that meets a login or a check asks from its own thread: the login
// window opens on the window's thread with the job's title, and the job
// waits until it has been closed. Without a login window the job is told so.
TEST_F(WindowCommandsTest, AJobAsksTheUserInTheLoginWindow)
{
    QString title;
    bool bOnWindowThread = false;
    m_window.m_openLoginWindow = [&](const QString& address, const QString& given)
    {
        m_logins.append(address);
        title = given;
        bOnWindowThread = QThread::currentThread() == m_window.thread();
    };
    // Set on the job's thread and read on this one, hence atomic. bShown is stored before bDone,
    // so it is complete once bDone is seen.
    std::atomic<bool> bShown{false};
    std::atomic<bool> bDone{false};
    std::thread job(
        [&]
        {
            bShown = m_window.AskInLoginWindow(QStringLiteral("https://h5api.m.taobao.com/check"),
                                               QStringLiteral("请完成验证后关闭此窗口"));
            bDone = true;
        });
    // The window's thread has to keep serving while the job asks, because the login window opens
    // there; joining at once would leave both threads waiting for each other.
    ASSERT_TRUE(ServeUntil([&] { return bDone.load(); }));
    job.join();
    EXPECT_TRUE(bShown);
    EXPECT_TRUE(bOnWindowThread);
    EXPECT_EQ(m_logins, QStringList{QStringLiteral("https://h5api.m.taobao.com/check")});
    EXPECT_EQ(title, QStringLiteral("请完成验证后关闭此窗口"));

    m_window.m_openLoginWindow = nullptr;
    EXPECT_FALSE(
        m_window.AskInLoginWindow(QStringLiteral("https://h5api.m.taobao.com/check"), QString()));
}

// A listing that meets a shop's check tells the user with the check's page
// apart, where it can be selected, and offers to open it in the login
// window; the page opens there only when the user chooses so. Without a
// login window the page is told all the same. Other messages stay plain.
TEST_F(WindowCommandsTest, TheCheckMessageNamesItsPageAndOffersTheLoginWindow)
{
    HttpsShops https(m_dir.path());
    ASSERT_TRUE(https.Error().isEmpty()) << https.Error().toStdString();
    const std::string listing = "https://shop9.taobao.com/?search=y&viewType=grid&pageNum=1";
    const std::string check = "https://shop9.taobao.com/_____tmd_____/punish?x5secdata=9f3e";
    // The listing's address leads to the check's page, and the message must show the address
    // arrived at, not the one asked for.
    https.Server().Route(listing, TestHttpServer::Redirect(check));
    https.Server().Route(check, TestHttpServer::Body("<html><div id=\"nc_1_n1z\"></div></html>"));
    m_window.Core().m_bTodayPages = true;
    // The case without a login window stands last because the loop empties m_openLoginWindow and
    // does not put it back. It chooses to open the page all the same, to show that the choice has
    // no effect there.
    const struct Case
    {
        bool bLoginWindow;
        bool bChosen;
        QStringList logins;
    } cases[] = {
        {true, false, {}},
        {true, true, {QString::fromStdString(check)}},
        {false, true, {}},
    };
    for (const Case& c : cases)
    {
        m_logins.clear();
        m_messages.clear();
        if (!c.bLoginWindow)
            m_window.m_openLoginWindow = nullptr;
        QStringList shown;
        m_window.m_showPage = [&](const QString& text, const QString& address, bool bOffer)
        {
            shown << text << address;
            EXPECT_EQ(bOffer, c.bLoginWindow);
            return c.bChosen;
        };
        GetList(QStringLiteral("https://shop9.taobao.com/"));
        EXPECT_EQ(shown, (QStringList{QStringLiteral("需要验证，请在登录窗口中打开该页面"),
                                      QString::fromStdString(check)}))
            << c.bLoginWindow << c.bChosen;
        EXPECT_EQ(m_logins, c.logins) << c.bLoginWindow << c.bChosen;
        EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(u'\n').toStdString();
    }

    QStringList shown;
    // Replaces the function set in the loop, which refers to variables that ended with it.
    m_window.m_showPage = [&](const QString& text, const QString&, bool)
    {
        shown << text;
        return false;
    };
    m_window.MessageBox(QStringLiteral("需要登录"));
    // The loop left the check's address stored, so the first message stays plain because of its
    // text. Now the text is the check's but the address is empty, and it stays plain as well: both
    // are needed for the page to be shown.
    m_window.Core().m_strCheckAddress.Set({});
    m_window.MessageBox(QStringLiteral("需要验证，请在登录窗口中打开该页面"));
    EXPECT_EQ(m_messages, (QStringList{QStringLiteral("需要登录"),
                                       QStringLiteral("需要验证，请在登录窗口中打开该页面")}));
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(WindowCommandsTest, TheAboutBoxRunsModally)
{
    QString shown;
    // Takes the title and returns without running the dialog, so nothing blocks the test.
    m_window.m_runDialog = [&shown](QDialog& dialog)
    {
        shown = dialog.windowTitle();
        return int(QDialog::Accepted);
    };
    Choose(ID_ABOUT);
    EXPECT_EQ(shown, QStringLiteral("关于"));
}

// The program has no web pages yet: the entries that would open one, and
// link 1032, are greyed and say where an address can be set; "使用说明"
// shows the manual built into the program. An address set in "网址" offers
// the entry, when it is a web address.
TEST_F(WindowCommandsTest, PagesWithoutAnAddressAreGreyedAndTheManualIsBuiltIn)
{
    const struct
    {
        int command;
        const char* key;
    } pages[] = {
        {ID_ENQUIRIES, "主页"},
        {ID_LOGINCUSTOM, "主页"},
        {ID_FILETOOLS, "文件处理"},
        {ID_FEEDBACK, "问题反馈"},
    };
    OpenSettingsPopup();
    for (const auto& page : pages)
    {
        const QAction* action = m_window.Menu().Action(page.command);
        EXPECT_FALSE(action->isEnabled()) << page.key;
        EXPECT_TRUE(action->toolTip().contains(QStringLiteral("[网址]"))) << page.key;
        EXPECT_TRUE(action->toolTip().contains(QString::fromUtf8(page.key))) << page.key;
        // Qt shows no tooltips in a menu unless the menu asks for them; without this the hint
        // would stay hidden.
        EXPECT_TRUE(qobject_cast<QMenu*>(action->parent())->toolTipsVisible()) << page.key;
    }
    const QWidget* maker = m_window.Control(IDC_MAKERLINK);
    EXPECT_FALSE(maker->isEnabled());
    EXPECT_TRUE(maker->toolTip().contains(QStringLiteral("主页")));

    EXPECT_TRUE(m_window.Menu().Action(ID_INSTRUCTIONS)->isEnabled());
    Choose(ID_INSTRUCTIONS);
    // The manual is a child of the window and is kept when closed: choosing the entry again shows
    // the same one, so this pointer stays good through the test.
    auto* manual = m_window.findChild<CDlgManual*>();
    ASSERT_NE(manual, nullptr);
    EXPECT_TRUE(manual->isVisible());
    // A user's guide in the window's language: the build, the tests and
    // the sources are the README's.
    const QString guide = manual->Browser().toPlainText();
    EXPECT_TRUE(guide.contains(QStringLiteral("获取相册")));
    EXPECT_TRUE(guide.contains(QStringLiteral("使用说明")));
    for (const char* developers : {"build.sh", "cmake", "src/app", "GoogleTest"})
    {
        EXPECT_FALSE(guide.contains(QLatin1String(developers), Qt::CaseInsensitive)) << developers;
    }
    // The manual's picture of the window goes with it.
    EXPECT_FALSE(
        manual->Browser()
            .loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("docs/window.png")))
            .isNull());
    manual->close();
    Choose(ID_INSTRUCTIONS);
    EXPECT_EQ(m_window.findChildren<CDlgManual*>().size(), 1);
    EXPECT_TRUE(manual->isVisible());

    QFile settings(ExtSettingsPath(m_window.Core().m_strAppDir));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    // Mixes addresses that count with some that do not: the two https ones switch their entries
    // on, while a file or javascript address counts as none. 主页 serves two commands, one opened in
    // the browser and one in the login window.
    settings.write(QStringLiteral("[网址]\n使用说明=file:///etc/passwd\n问题反馈=javascript:x()\n"
                                  "文件处理=https://tools.example/\n主页=https://pages.example/\n"
                                  "淘宝登录=file:///tmp/x\n")
                       .toUtf8());
    settings.close();
    // The file is read again when the pop-up is prepared, so no restart is needed for the new
    // addresses.
    OpenSettingsPopup();
    for (const auto& page : pages)
    {
        const QAction* action = m_window.Menu().Action(page.command);
        EXPECT_EQ(action->isEnabled(), page.command != ID_FEEDBACK) << page.key;
        if (action->isEnabled())
        {
            EXPECT_EQ(action->toolTip(), action->text()) << page.key;
        }
    }
    manual->close();
    // Four commands, three openings: ID_ENQUIRIES and ID_FILETOOLS go to the browser,
    // ID_LOGINCUSTOM to the login window, and the greyed ID_FEEDBACK nowhere.
    for (const auto& page : pages)
        Choose(page.command);
    Choose(ID_INSTRUCTIONS); // no web address: the manual again
    // Opens nothing: its address is set but is no web address, and the built-in one does not take
    // its place, as the single entry in m_logins shows.
    Choose(ID_LOGINTAOBAO);
    EXPECT_TRUE(manual->isVisible());
    EXPECT_EQ(m_opened, (QList<QUrl>{QUrl(QStringLiteral("https://pages.example/")),
                                     QUrl(QStringLiteral("https://tools.example/"))}));
    EXPECT_EQ(m_logins, QStringList{QStringLiteral("https://pages.example/")});

    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    // The file is replaced as a whole, and the pop-up is not prepared again: the manual's address
    // is looked up when the entry is chosen.
    settings.write(QStringLiteral("[网址]\n使用说明=https://manual.example/\n").toUtf8());
    settings.close();
    m_opened.clear();
    Choose(ID_INSTRUCTIONS);
    EXPECT_EQ(m_opened, QList<QUrl>{QUrl(QStringLiteral("https://manual.example/"))});
}

TEST_F(WindowWithHomePageTest, LinkAtTheFootOpensTheProgramsSite)
{
    QList<QUrl> opened;
    m_window.m_openUrl = [&opened](const QUrl& address)
    {
        opened.append(address);
        return true;
    };
    QWidget* maker = m_window.Control(IDC_MAKERLINK);
    EXPECT_TRUE(maker->isEnabled());
    EXPECT_TRUE(maker->toolTip().isEmpty());
    // Sends the signal that a click on the label's link would send. The "#" it carries is not what
    // gets opened; the address set for the home page is.
    emit static_cast<QLabel*>(maker)->linkActivated(QStringLiteral("#"));
    EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("https://pages.example/"))});
}

} // namespace
