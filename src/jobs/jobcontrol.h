// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include "download/downjob.h"
#include "download/downpool.h"

class CVantrelCore;

// Starts and stops the jobs of one core: the list job (button 1004), the
// download job (button 1005) and the download that follows a list of one
// item; at the end it stops them, cancels the download fetches and waits for
// every job thread and pool worker. The window and the headless front end
// each own one, beside their core, which must outlive it.
class CJobControl
{
public:
    explicit CJobControl(CVantrelCore& core);
    ~CJobControl();
    CJobControl(const CJobControl&) = delete;
    CJobControl& operator=(const CJobControl&) = delete;

    // Button 1004: starts the list job, or asks the running one to stop;
    // starts nothing while a download job is alive.
    void OnGetList();
    // Button 1005: starts the download job, or asks the running one to stop;
    // starts nothing while a list job is alive.
    void OnDownload();
    // The folder the download pool is filling; empty while it does not run.
    QString PoolFolder() const { return m_pool.FillingFolder(); }
    // Check box 1014: refills the grid, laid out in the layout m_bPreview
    // names, on a thread of its own (the caller has laid it out). The refill
    // never waits for the window. False when the list job runs or the thread
    // could not be created.
    bool StartRefill();
    // Asks a running refill to stop after its current item; its thumbnail
    // fetch gives up at once.
    void StopRefill();
    // True while a job thread this object started still runs (a job may go
    // on calling the window after its state byte went back to idle).
    bool JobsRunning() const { return m_list.bAlive || m_down.bAlive || m_refill.bAlive; }
    // The window is closing: no job starts any more, the running ones are
    // asked to stop and their fetches give up at once.
    void BeginClosing();
    // Waits until the jobs this object started have ended.
    void WaitForJobs();
    // Asks every running job to stop, as a second click on its button would.
    void RequestStop();
    // How the last download job ended; read once its thread has ended.
    ST_DOWNOUTCOME DownOutcome() const;

private:
    // One job's thread. bAlive stays true until the job function has
    // returned, also after the job set its state byte back to idle.
    struct ST_JOBTHREAD
    {
        std::thread thread;
        std::atomic<bool> bAlive{false};
    };

    // The list job's thread: the list job, then, for a list of one item, the
    // download, started as a click on 1005 would start it except that it
    // never asks a running job to stop.
    void ListThread();
    void StartAutomaticDownload();
    // Starts the download job unless the last one is still finishing; false
    // when its thread could not be created. The caller holds m_startMutex.
    bool StartDownloadJob();
    // The user's stop of the running download job. The caller holds
    // m_startMutex.
    void StopDownload();
    // Starts a job on a slot whose last job has returned (the caller holds
    // m_startMutex and has tested bAlive). A job that has not returned may be
    // waiting for the window, so the window thread never joins it here: its
    // button starts nothing until it has. False when the thread could not be
    // created.
    template <typename Job> bool TryStartThread(ST_JOBTHREAD& slot, Job job);
    static void JoinThread(ST_JOBTHREAD& slot, std::mutex& mutex);

    CVantrelCore& m_core;
    // Declared before the job threads: it ends after them.
    CDownPool m_pool;
    // The button commands come from the window thread, and the automatic
    // download start from the list job's thread.
    std::mutex m_startMutex;
    std::atomic<bool> m_bClosing{false};
    // The stop of the download job last started; guarded by m_startMutex.
    std::shared_ptr<CDownStop> m_downStop;
    mutable std::mutex m_outcomeMutex;
    ST_DOWNOUTCOME m_downOutcome; // guarded by m_outcomeMutex
    ST_JOBTHREAD m_list;
    ST_JOBTHREAD m_down;
    ST_JOBTHREAD m_refill;
};
