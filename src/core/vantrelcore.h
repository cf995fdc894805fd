#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

#include <QString>

#include "core/guardedtext.h"
#include "core/windowport.h"
#include "list/listrecord.h"
#include "settings/extsettings.h"
#include "settings/softdata.h"

// Values of the job state bytes.
enum : std::uint8_t
{
    JOB_IDLE = 0,
    JOB_RUNNING = 1,
    LIST_STOP = 2,       // m_nListState: stop requested
    DOWN_ITEMCLOSED = 2, // m_nDownState: the reader stops collecting the current item
    DOWN_STOP = 3,       // m_nDownState: stop requested
};

// The records of the current site slot that a job reads once at its start.
struct ST_SLOTSETTINGS
{
    ST_DOWNSET downSet{};
    ST_SAVESET saveSet{};
};

// The main window as the jobs see it: its run-time state and the window
// interface. The Qt window and the headless front end each own one; jobs run
// on their own threads with a reference to it.
class CVantrelCore
{
public:
    explicit CVantrelCore(IWindowPort& port);
    ~CVantrelCore();
    CVantrelCore(const CVantrelCore&) = delete;
    CVantrelCore& operator=(const CVantrelCore&) = delete;

    IWindowPort& Port() { return m_port; }

    // Button 1004: starts the list job, or asks the running one to stop;
    // starts nothing while a download job is alive.
    void OnGetList();
    // Button 1005: starts the download job, or asks the running one to stop;
    // starts nothing while a list job is alive.
    void OnDownload();
    // The list job's start of a download for a list of one item: the same
    // as a click on 1005, except that it never asks a running job to stop.
    void StartAutomaticDownload();
    // True while a job thread this object started still runs (a job may go
    // on calling the window after its state byte went back to idle).
    bool JobsRunning() const { return m_list.bAlive || m_down.bAlive; }
    // Asks every running job to stop, as a second click on its button would.
    void RequestStop();
    // The window is closing: no job starts any more, the running ones are
    // asked to stop and their fetches give up at once.
    void BeginClosing();
    // Waits until the jobs this object started have ended.
    void WaitForJobs();

    // soft.dat in the program folder, with the history boxes filled.
    void LoadSettings();
    void SaveSettings();
    // The current slot's records, read under the settings lock; all zero for
    // a slot outside the settings.
    ST_SLOTSETTINGS TakeSlotSettings();

    std::atomic<std::uint8_t> m_nListState{JOB_IDLE};
    std::atomic<std::uint8_t> m_nDownState{JOB_IDLE};
    std::atomic<std::uint8_t> m_nPreviewState{JOB_IDLE};
    std::atomic<std::uint8_t> m_bReady{0};
    std::atomic<std::int32_t> m_nSite{0};
    std::atomic<std::int32_t> m_nListType{-1};
    // The list job starts the download itself when it found exactly one
    // item; the headless front end starts downloads on its own terms.
    std::atomic<bool> m_bAutoDownload{true};
    // Pictures the last download job could not store on this machine.
    std::atomic<std::uint32_t> m_nUnstored{0};

    ST_ITEMLIST m_itemList;
    ST_ITEMLIST* const m_pItemList = &m_itemList;

    CGuardedText m_strShopDir;
    CGuardedText m_strSubDir;
    CGuardedText m_strItemInfo;
    CGuardedText m_strFilter;
    CGuardedText m_strPricePrefix;
    CGuardedText m_strDoneFirst;

    // The settings block and the extension settings; hold the mutex while
    // reading or changing them.
    std::mutex m_settingsMutex;
    ST_SOFTDATA m_settings{};
    ST_EXTSETTING m_ext;

    QString m_strAppDir; // the program folder, ending with "/"

private:
    // One job's thread. bAlive stays true until the job function has
    // returned, also after the job set its state byte back to idle.
    struct ST_JOBTHREAD
    {
        std::thread thread;
        std::atomic<bool> bAlive{false};
    };

    // Starts the download job unless the last one is still finishing; false
    // when its thread could not be created. The caller holds m_startMutex.
    bool StartDownloadJob();
    // Starts the job on a slot whose last job has returned (the caller holds
    // m_startMutex and has tested bAlive). A job that has not returned may be
    // waiting for the window, so the window thread never joins it here: its
    // button starts nothing until it has.
    void StartThread(ST_JOBTHREAD& slot, void (*job)(CVantrelCore&));
    // StartThread; false when the thread could not be created.
    bool TryStartThread(ST_JOBTHREAD& slot, void (*job)(CVantrelCore&));
    static void JoinThread(ST_JOBTHREAD& slot, std::mutex& mutex);

    IWindowPort& m_port;
    // The button commands come from the window thread, and the automatic
    // download start from the list job's thread.
    std::mutex m_startMutex;
    std::atomic<bool> m_bClosing{false};
    ST_JOBTHREAD m_list;
    ST_JOBTHREAD m_down;
};
