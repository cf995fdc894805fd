// SPDX-License-Identifier: GPL-3.0-or-later

// The main window's commands beyond the two job buttons: the menu, the
// folder buttons, the link at its foot and folders dropped onto it.
#include "app/vantreldlg.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

#include "app/aboutdlg.h"
#include "app/dlgaria2.h"
#include "app/dlgdownset.h"
#include "app/dlgmanual.h"
#include "app/dlgsaveset.h"
#include "app/droppedpath.h"
#include "app/linklabel.h"
#include "app/loginaddress.h"
#include "app/menucommands.h"
#include "app/ownpages.h"
#include "app/vantrelmenu.h"
#include "core/controlids.h"
#include "core/uitranslation.h"
#include "settings/linkaddresses.h"
#include "settings/programoptions.h"

// Routes menu choices, the folder buttons, the foot links and dropped folders to the handlers that
// carry them out. The signals are connected here, so the menu and the controls must already exist.
// A menu choice goes through OnMenuCommand, which tries the save switches first, then the named
// commands, and hands what is left to OpenLogin. Site settings are shared under m_settingsMutex,
// held only while they are copied or changed, with the save made after its release. A save path,
// chosen or dropped, ends in UseSavePath.
void CVantrelDlg::ConnectCommands()
{
    connect(m_pMenu, &CVantrelMenu::Command, this, &CVantrelDlg::OnMenuCommand);
    connect(m_pMenu, &CVantrelMenu::PopupOpening, this, &CVantrelDlg::PrepareMenu);
    connect(static_cast<QPushButton*>(Control(IDC_SETPATH)), &QPushButton::clicked, this,
            &CVantrelDlg::OnSetPath);
    connect(static_cast<QPushButton*>(Control(IDC_OPENPATH)), &QPushButton::clicked, this,
            &CVantrelDlg::OnOpenPath);
    connect(static_cast<CLinkLabel*>(Control(IDC_UPDATELINK)), &QLabel::linkActivated, this,
            &CVantrelDlg::OpenUpdateAddress);
    connect(static_cast<CLinkLabel*>(Control(IDC_MAKERLINK)), &QLabel::linkActivated, this,
            [this] { OpenWebAddress(ReadLinkAddress(LinkAddress::Home, m_core.m_strAppDir)); });
}

// Runs each time the menu is about to open, so its marks are drawn from the present state and the
// toggling methods need not update the menu themselves.
void CVantrelDlg::PrepareMenu()
{
    const int site = m_core.m_nSite;
    // The site indexes saveSet, so a value outside 0 to kSiteSlots - 1 leaves the whole menu as it
    // was.
    if (site < 0 || site >= kSiteSlots)
        return;
    std::uint16_t flags = 0;
    {
        // The flags are copied out so that the mutex is already free when the menu is updated.
        std::lock_guard lock(m_core.m_settingsMutex);
        flags = m_core.m_settings.saveSet[site].wFlags;
    }
    m_pMenu->PrepareSwitches(flags, site, m_core.m_bTodayPages, m_core.m_bChoicePictures,
                             m_core.m_bMainVideos);
    // A language chosen in this run takes precedence over the one the window still speaks, since
    // the change waits for the next start.
    m_pMenu->PrepareLanguage(m_chosenLanguage.value_or(CurrentUiLanguage()));
    m_pMenu->PreparePace(m_core.CurrentDataPace());
    OfferOwnPages();
}

// Start-up calls this too, because the home link at the window's foot needs its state before any
// menu opens.
void CVantrelDlg::OfferOwnPages()
{
    const QString& appDir = m_core.m_strAppDir;
    for (const ST_PAGECOMMAND& entry : kPageCommands)
        m_pMenu->OfferPage(entry.command, HasPage(entry.page, appDir), NoPageToolTip(entry.page));
    QWidget* makerLink = Control(IDC_MAKERLINK);
    const bool hasHome = HasPage(LinkAddress::Home, appDir);
    makerLink->setEnabled(hasHome);
    makerLink->setToolTip(hasHome ? QString() : NoPageToolTip(LinkAddress::Home));
}

void CVantrelDlg::OnInstructions()
{
    // Until the program has pages of its own, its manual is the one built
    // into it; an installation may name a page instead.
    const QString address = ReadLinkAddress(LinkAddress::Instructions, m_core.m_strAppDir);
    if (IsWebAddress(address))
    {
        m_openUrl(QUrl(address));
        return;
    }
    // Built on first use and kept as a child of the window; later calls bring the same manual
    // forward.
    if (m_pManual == nullptr)
        m_pManual = new CDlgManual(this);
    m_pManual->show();
    m_pManual->raise();
    m_pManual->activateWindow();
}

void CVantrelDlg::OnMenuCommand(int command)
{
    if (command < ID_FIRSTCOMMAND || command > ID_LASTCOMMAND)
        return;
    // A non-zero bit marks the command as a save switch; zero lets it go on to the cases below.
    if (const std::uint16_t bit = SwitchBit(command); bit != 0)
    {
        ToggleSwitch(bit);
        return;
    }
    const QString& appDir = m_core.m_strAppDir;
    switch (command)
    {
    case ID_DOWNSET:
        RunSlotDialog<CDlgDownSet>(&ST_SOFTDATA::downSet);
        break;
    case ID_SAVESET:
        RunSlotDialog<CDlgSaveSet>(&ST_SOFTDATA::saveSet);
        break;
    case ID_ABOUT:
    {
        CAboutDlg about(this);
        m_runDialog(about);
        break;
    }
    case ID_INSTRUCTIONS:
        OnInstructions();
        break;
    case ID_ENQUIRIES:
        OpenWebAddress(ReadLinkAddress(LinkAddress::Home, appDir));
        break;
    case ID_FILETOOLS:
        OpenWebAddress(ReadLinkAddress(LinkAddress::FileTools, appDir));
        break;
    case ID_FEEDBACK:
        OpenWebAddress(ReadLinkAddress(LinkAddress::Feedback, appDir));
        break;
    case ID_TODAYPAGES:
        ToggleTodayPages();
        break;
    case ID_CHOICEPICTURES:
        ToggleChoicePictures();
        break;
    case ID_MAINVIDEOS:
        ToggleMainVideos();
        break;
    case ID_ARIA2:
        OnAria2();
        break;
    case ID_BATCH:
        OnBatch();
        break;
    case ID_LANGCHINESE:
        ChooseLanguage(UiLanguage::Chinese);
        break;
    case ID_LANGENGLISH:
        ChooseLanguage(UiLanguage::English);
        break;
    case ID_PACESLOW:
        ChoosePace(DataPace::Slow);
        break;
    case ID_PACENORMAL:
        ChoosePace(DataPace::Normal);
        break;
    case ID_PACEFAST:
        ChoosePace(DataPace::Fast);
        break;
    default:
        // Any command in range without a case of its own is treated as a login, and nothing opens
        // unless it yields a web address.
        OpenLogin(command);
        break;
    }
}

void CVantrelDlg::ToggleSwitch(std::uint16_t bit)
{
    const int site = m_core.m_nSite;
    if (site < 0 || site >= kSiteSlots)
        return;
    {
        std::lock_guard lock(m_core.m_settingsMutex);
        // This is a reference into the shared settings, so both reading and writing through it
        // must stay inside the locked block.
        std::uint16_t& flags = m_core.m_settings.saveSet[site].wFlags;
        flags = ToggleSaveSwitch(flags, bit);
    }
    m_core.SaveSettings();
}

void CVantrelDlg::ToggleTodayPages()
{
    TellSwitchNotKept(m_core.SetTodayPages(!m_core.m_bTodayPages));
}

void CVantrelDlg::ToggleChoicePictures()
{
    TellSwitchNotKept(m_core.SetChoicePictures(!m_core.m_bChoicePictures));
}

void CVantrelDlg::ToggleMainVideos()
{
    TellSwitchNotKept(m_core.SetMainVideos(!m_core.m_bMainVideos));
}

void CVantrelDlg::OnAria2()
{
    // The dialog starts from the present target; cancelling it saves nothing.
    CDlgAria2 dialog(m_core.Aria2Target(), this);
    if (m_runDialog(dialog) == QDialog::Accepted)
        TellSwitchNotKept(m_core.SaveAria2Target(dialog.Target()));
}

void CVantrelDlg::ChooseLanguage(UiLanguage language)
{
    // Saved first: if that fails, m_chosenLanguage keeps its earlier value and the menu goes on
    // showing it.
    if (!m_core.SaveUiLanguage(language))
    {
        TellSwitchNotKept(false);
        return;
    }
    // Recorded before the return below, so going back to the running language also corrects the
    // menu. With Chinese running, choosing English and then Chinese stores Chinese and shows no
    // second note.
    m_chosenLanguage = language;
    if (language == CurrentUiLanguage())
        return;
    // Told in the language the window speaks and in the one chosen, which
    // may be the only one the user reads.
    static const char* const kNote =
        QT_TRANSLATE_NOOP("CVantrelDlg", "界面语言将在下次启动时生效。");
    m_showMessage(QCoreApplication::translate("CVantrelDlg", kNote) + u'\n' +
                  TextInLanguage(language, "CVantrelDlg", kNote));
}

void CVantrelDlg::ChoosePace(DataPace pace)
{
    TellSwitchNotKept(m_core.SaveDataPace(pace));
}

void CVantrelDlg::TellSwitchNotKept(bool bKept)
{
    // The switch holds for this run even when kestrow.ini cannot keep it.
    if (!bKept)
        m_showMessage(tr("无法保存设置：") +
                      QDir::toNativeSeparators(ProgramOptionsPath(m_core.m_strAppDir)));
}

// The member pointer picks which per-site array of the settings is edited, so one body serves both
// downSet and saveSet. Dialog must take a Record and a parent, and give the edited record back
// through Values().
template <typename Dialog, typename Record>
void CVantrelDlg::RunSlotDialog(Record (ST_SOFTDATA::*records)[kSiteSlots])
{
    // Read once, so the accepted values return to the slot they came from even if the site changes
    // while the dialog is open.
    const int site = m_core.m_nSite;
    if (site < 0 || site >= kSiteSlots)
        return;
    Record values{};
    {
        // The lock ends before the dialog opens; held across it, it would block every other user
        // of the settings until the dialog closed.
        std::lock_guard lock(m_core.m_settingsMutex);
        values = (m_core.m_settings.*records)[site];
    }
    // The dialog edits a copy: only values it accepted reach the settings,
    // where a job that starts later reads them.
    Dialog dialog(values, this);
    if (m_runDialog(dialog) != QDialog::Accepted)
        return;
    {
        std::lock_guard lock(m_core.m_settingsMutex);
        (m_core.m_settings.*records)[site] = dialog.Values();
    }
    m_core.SaveSettings();
}

void CVantrelDlg::OpenLogin(int command)
{
    QString number;
    if (command == ID_LOGINQZONE)
    {
        const QWidget* listType = Control(IDC_LISTTYPE);
        // Index 0 counts only while the list type box is shown for the current site. isVisibleTo
        // asks about the box relative to this window, not whether the window itself is on screen.
        const bool qzoneShown = listType->isVisibleTo(this) &&
                                static_cast<const QComboBox*>(listType)->currentIndex() == 0;
        number = QzoneNumber(ControlText(IDC_URL), qzoneShown);
    }
    // The number stays empty for every command but ID_LOGINQZONE.
    const QString address = LoginStartAddress(command, m_core.m_strAppDir, number);
    if (IsWebAddress(address) && m_openLoginWindow)
        m_openLoginWindow(address, QString());
}

void CVantrelDlg::OpenWebAddress(const QString& address)
{
    // An address that fails the test is dropped without a message.
    if (IsWebAddress(address))
        m_openUrl(QUrl(address));
}

void CVantrelDlg::OnSetPath()
{
    const QString folder = m_chooseFolder();
    if (!folder.isEmpty())
        UseSavePath(folder);
}

void CVantrelDlg::UseSavePath(QString path)
{
    // The stored path ends in a slash: "D:/pics" becomes "D:/pics/", while "D:/pics/" is kept.
    // Callers must not pass an empty path, which would turn into "/".
    if (!path.endsWith(u'/'))
        path += u'/';
    SetControlText(IDC_SAVEPATH, path);
    m_core.RememberSavePath(path);
}

void CVantrelDlg::OnOpenPath()
{
    // The pool folder comes first, then the shop's folder or the save path; if all are empty,
    // nothing opens.
    QString folder = m_jobs.PoolFolder();
    if (folder.isEmpty())
        folder = ShopFolder();
    if (!folder.isEmpty())
        ShowFolder(folder);
}

QString CVantrelDlg::ShopFolder()
{
    const QString savePath = ControlText(IDC_SAVEPATH).trimmed();
    // With save path "D:/pics", shop folder "abc/" and an empty subfolder, the folder tried below
    // is "D:/pics/abc/".
    const QString below = m_core.m_strShopDir.Get() + m_core.m_strSubDir.Get();
    if (savePath.isEmpty() || below.isEmpty())
        return savePath;
    // The download job stores the shop below the save path as the list job
    // named it; a shop listed and not yet stored has no folder.
    const QString shop = (savePath.endsWith(u'/') ? savePath : savePath + u'/') + below;
    return QFileInfo(shop).isDir() ? shop : savePath;
}

void CVantrelDlg::ShowFolder(const QString& path)
{
    // fromLocalFile keeps a character such as # as part of the folder name, where parsing the
    // plain text as an address would cut the path there.
    if (!m_openUrl(QUrl::fromLocalFile(path)))
        m_showMessage(tr("无法打开文件夹（没有可用的文件管理器）：\n") +
                      QDir::toNativeSeparators(path));
}

void CVantrelDlg::dragEnterEvent(QDragEnterEvent* event)
{
    // Qt delivers the drop only if the drag is accepted here; whether the address is a local one
    // is checked in dropEvent.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CVantrelDlg::dropEvent(QDropEvent* event)
{
    const QList<QUrl> dropped = event->mimeData()->urls();
    // Only the first dropped entry counts; the others are ignored.
    if (dropped.isEmpty() || !dropped.front().isLocalFile())
        return;
    const QString path = SavePathFromDrop(dropped.front().toLocalFile());
    // An empty result leaves the save path unchanged, though the drop is still accepted.
    if (!path.isEmpty())
        UseSavePath(path);
    event->acceptProposedAction();
}
