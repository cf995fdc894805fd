// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <QDialog>
#include <QPointer>
#include <QTimer>

#include "app/dialogcontrols.h"
#include "app/mygridctrl.h"
#include "app/thumbnaillist.h"
#include "core/vantrelcore.h"
#include "core/windowport.h"
#include "jobs/batchjob.h"
#include "jobs/jobcontrol.h"
#include "net/stopsignal.h"
#include "remote/remoteinfo.h"

class CComboBox2;
class CDlgBatch;
class CDlgFind;
class CDlgManual;
class CSplashScreenEx;
class CVantrelMenu;
class QComboBox;
class QUrl;

// The main window (dialog 102): its controls by control number, the buttons
// that start and stop the jobs, and the window interface the jobs use. Calls
// of the interface from job threads are carried to the window thread.
class CVantrelDlg : public QDialog, public IWindowPort, private IBatchFront
{
    Q_OBJECT

public:
    explicit CVantrelDlg(QWidget* parent = nullptr);
    ~CVantrelDlg() override;

    CVantrelCore& Core() { return m_core; }
    CJobControl& Jobs() { return m_jobs; }
    QWidget* Control(int id) const;
    CMyGridCtrl& Grid() const { return *m_pGrid; }
    CVantrelMenu& Menu() const { return *m_pMenu; }

    // Start-up of the window in the program folder appDir: notice, grid,
    // clipboard address, save path, settings.
    void OnInitDialog(const QString& appDir);
    // Shows the start-up picture and asks the information service on a
    // thread of its own; the window shows when the answer is in.
    void BeginStartup();
    // Detects the site of the address box and applies it. An address in a
    // form the readers do not take (CPageForms) leaves the site as it is.
    void DetectSite();
    void ApplySite();
    // The list layout of the grid, empty.
    void SetupGrid();

    // The menu's command handler: every number from ID_FIRSTCOMMAND to
    // ID_LASTCOMMAND comes here; one without an action does nothing.
    void OnMenuCommand(int command);
    // Button 1007: the folder chooser's pick becomes the save path.
    void OnSetPath();
    // Button 1008: opens the folder the download pool fills, else the shop
    // folder of the last job, else the save path box's folder.
    void OnOpenPath();
    // A folder the user chose or dropped: into the save path box and the
    // remembered save paths.
    void UseSavePath(QString path);

    // How message boxes are shown and questions asked (tests answer them
    // themselves); a question returns true for yes.
    std::function<void(const QString&)> m_showMessage;
    std::function<bool(const QString&)> m_askQuestion;
    // How a message about a web page is shown, its address apart; with
    // bOffer the user may choose to open the page in the login window, and
    // true comes back when chosen.
    std::function<bool(const QString& text, const QString& address, bool bOffer)> m_showPage;
    // The folder chooser: the folder picked, empty when cancelled.
    std::function<QString()> m_chooseFolder;
    // The desktop's opener, for web addresses and folders: false when
    // nothing could open it.
    std::function<bool(const QUrl&)> m_openUrl;
    // Runs a modal dialog and returns its result.
    std::function<int(QDialog&)> m_runDialog;
    // Opens the login window at a start address with a title that tells the
    // user what to do there (empty: the window's own), and returns once the
    // user closed it; while no login window is set, the login commands do
    // nothing and a job's login or check is told in a message.
    std::function<void(const QString&, const QString&)> m_openLoginWindow;
    // Ends the program with an exit code (a newer version, Escape on the
    // start-up picture).
    std::function<void(int)> m_endProgram;

    // How long the start-up waits for the information service at most.
    static constexpr std::uint32_t kStartupLimitMs = 3000;
    // Whether the start-up picture fades in and out; tests of other things
    // turn it off, so that the window shows as soon as the service answers.
    bool m_bSplashFades = true;

signals:
    // The start-up has ended: the window shows and is ready.
    void StartupDone();

public:
    // IWindowPort
    void SetControlText(int id, const QString& text) override;
    QString ControlText(int id) override;
    void EnableControl(int id, bool bEnable) override;
    void ShowControl(int id, bool bShow) override;
    void SetCheck(int id, bool bChecked) override;
    bool IsControlVisible(int id) override;
    int CurrentSelection(int id) override;
    void MessageBox(const QString& text) override;
    bool AskInLoginWindow(const QString& address, const QString& title) override;
    void ResetGrid() override;
    void AppendGridRow(int position, const QStringList& columns) override;
    void AutoSizeGridRows() override;
    void SelectAllGridCells() override;
    QList<int> SelectedGridItems() override;
    int AddThumbnail(const QString& picturePath) override;
    void SetThumbnailCell(int position, const QString& text, int image) override;
    void ClearThumbnails() override;
    void AddHistory(int which, const QString& text) override;
    void OpenFolder(const QString& path) override;
    void DownloadDone(int seconds, int count) override;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Escape, and the caption's close button through the dialog's close
    // handling: asks first while a job runs, then stops the jobs and closes.
    void reject() override;

private:
    void CreateControls();
    // The job phase line takes the room its text needs, past its laid-out
    // end when the text is longer (as English texts are), and the detail
    // line follows it to the detail line's laid-out end.
    void FitStatusLines();
    void AddBuiltInSiteNames();
    // The start-up thread: asks the information service.
    void StartupFunc();
    // Message WM_STARTUPDONE, once the start-up picture has shown whole:
    // the picture fades out and OnStartupDone follows when it has gone.
    void EndStartupWhenDone();
    // The window shows, the site box gets its names, the update check runs.
    void OnStartupDone(const QStringList& siteNames);
    void CheckForUpdate();
    // Link 1030: the newest version's address.
    void OpenUpdateAddress();
    // Stops the start-up thread and waits for it.
    void EndStartup();
    // A job's message. The check a shop asked for is told with its page,
    // which the user may open in the login window from there.
    void ShowJobMessage(const QString& text);
    void ConnectCommands();
    // Pop-up preparation: the switches of the current slot, marked, and the
    // entries of pages without an address greyed.
    void PrepareMenu();
    // The entries and link 1032 that open the program's own pages: greyed,
    // with a tooltip, while the page has no web address.
    void OfferOwnPages();
    // "使用说明": the page named for it, else the manual window.
    void OnInstructions();
    // Turns today's mode over and keeps it in kestrow.ini; tells the user
    // when the file could not be written.
    void ToggleTodayPages();
    void ToggleChoicePictures();
    void ToggleMainVideos();
    // The aria2 dialog: what it accepts holds at once and is kept.
    void OnAria2();
    // Keeps the language for the next start, and says when it changes then.
    void ChooseLanguage(UiLanguage language);
    // The pace of the sites' hosts from the next call on, kept in
    // kestrow.ini; tells the user when the file could not be written.
    void ChoosePace(DataPace pace);
    // The language chosen in the menu during this run; until one is, the
    // menu marks the language the window speaks.
    std::optional<UiLanguage> m_chosenLanguage;
    void TellSwitchNotKept(bool bKept);
    void ToggleSwitch(std::uint16_t bit);
    // Runs an option dialog on the current slot's record of the settings
    // and saves the settings when it was accepted.
    template <typename Dialog, typename Record>
    void RunSlotDialog(Record (ST_SOFTDATA::*records)[kSiteSlots]);
    void OpenLogin(int command);
    // Hands an address to the desktop's opener when it is a web address.
    void OpenWebAddress(const QString& address);
    // Shows a folder in the desktop's file manager, and says so when none
    // could show it.
    void ShowFolder(const QString& path);
    // The folder of the shop the last job listed or stored, below the save
    // path, when it exists; else the save path; empty without one.
    QString ShopFolder();
    template <typename Widget>
    Widget* Place(int id, Widget* widget, int x, int y, int width, int height);
    // Runs a call on the window thread: at once there, queued from elsewhere;
    // with bWait the caller waits for it.
    void OnWindowThread(std::function<void()> call, bool bWait = false);
    void StopJobsAndWait();
    // The question to ask before closing while a job runs; empty when none runs.
    QString CloseQuestion() const;
    void FlushPendingRows();
    void StartFlushTimer();

    // The thumbnail layout: six cells a row, no fixed row.
    void SetupThumbnailGrid();
    // Check box 1014: changes the layout, or offers to stop a change that
    // has not finished.
    void OnPreviewClicked(bool checked);
    // The items of the selected thumbnail cells, in cell order.
    QList<int> SelectedThumbnailItems() const;

    CVantrelCore m_core{*this};
    CJobControl m_jobs{m_core};
    CDialogControls m_layout{*this}; // the controls, owned by the dialog as their parent
    CMyGridCtrl* m_pGrid = nullptr;
    CThumbnailList m_imgThumbs; // the grid draws from it; filled from job threads
    CVantrelMenu* m_pMenu = nullptr;
    int m_nMenuHeight = 0; // the controls sit below the menu bar
    CComboBox2* m_pUrl = nullptr;
    CComboBox2* m_pPath = nullptr;
    QComboBox* m_pSite = nullptr;
    QComboBox* m_pListType = nullptr;
    QRect m_phaseLine;  // where the job phase line 1009 was laid out
    QRect m_detailLine; // and the job detail line 1006
    bool m_bStopping = false;            // closing, the jobs are being stopped
    QPointer<CSplashScreenEx> m_pSplash; // owned by the window; deletes itself when hidden
    QPointer<CDlgManual> m_pManual;      // owned by the window; none until first shown
    CRemoteInfo m_remoteInfo;            // written by the start-up thread until it ends
    CStopSignal m_startupCancel;         // the start-up fetches give up
    bool m_bSplashShown = false;         // the start-up picture has shown whole
    bool m_bStartupAnswered = false;     // the start-up thread has its answer
    QStringList m_startupSites;          // the site names of that answer
    QTimer m_startupLimit;               // raises m_startupCancel
    std::thread m_startupThread;
    std::mutex m_pendingMutex;
    std::vector<std::pair<int, QStringList>> m_pendingRows; // rows from job threads not yet shown
    std::vector<ST_GRIDCELL> m_pendingCells; // thumbnail cells from job threads not yet shown
    QTimer m_rowFlushTimer; // shows the pending rows a moment after the first of them came

public:
    // Find, filter and export
    // Link 1034: shows the find window, centred on the window, and keeps
    // the grid to single-row selection while it shows.
    void OnFind();
    // Link 1036: asks for a keyword and shows only the items whose title
    // holds it, until the next refill.
    void OnFilter();
    // Link 1037: writes the grid's rows to the file the chooser names.
    void OnExport();
    // The chooser of the export's file: the name picked, empty when cancelled.
    std::function<QString()> m_chooseExportFile;

private:
    void ConnectFindCommands();
    // Hides the find window, if shown, and lets clicks extend the selection.
    void HideFindWindow();
    QPointer<CDlgFind> m_pFindDlg; // owned by the window as its parent; none until the first find

public:
    // The batch of "批量下载…": its dialog, none until first opened.
    CDlgBatch* BatchDialog() const;
    bool BatchRunning() const { return m_batchJob.IsRunning(); }

private:
    // "批量下载…": shows the batch's dialog.
    void OnBatch();
    void StartBatch();
    // Stops a running batch; false when none runs.
    bool StopBatch();
    void EndBatch(const std::optional<ST_BATCHOUTCOME>& outcome);
    // The job phase line shows text, after the batch's shop while one runs.
    void ShowPhaseLine(const QString& text);
    void CountMessage(const QString& text);
    // IBatchFront
    void SkipLine(int, const QString&) override {}
    void StartShop(int shop, int shops, const QString& address) override;
    int MessageCount() override { return m_nMessages; }
    QString LastMessage() override;
    QList<int> ListedItems() override;
    void SelectItems(const QList<int>&) override {}
    void EndShop() override {}

    QPointer<CDlgBatch> m_pBatchDlg;               // owned by the window as its parent
    QString m_strPhase = QStringLiteral("state1"); // the phase line without the batch's shop
    QString m_strBatchShop;                        // "第i/n个店铺" while a batch runs
    std::atomic<int> m_nMessages{0};               // the jobs' message boxes so far
    std::mutex m_messageMutex;
    QString m_strLastMessage; // guarded by m_messageMutex
    // Declared after the jobs: the batch ends before them.
    CBatchJob m_batchJob{m_core, m_jobs};
};
