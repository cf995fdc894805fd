// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <QString>

#include "core/guardedtext.h"
#include "download/picturesink.h"
#include "net/stopsignal.h"

// The pool's settings for one item, copied from the slot by the download job.
struct ST_POOLSETTINGS
{
    std::int32_t nThreads = 1;  // connections at a time, 1 to 15
    std::int32_t nTimeout = 10; // seconds a picture's read may stall
    std::int32_t nMinKB = 0;    // smallest picture kept
    std::int32_t nMaxKB = 0;    // largest picture kept; 0: no limit
};

class IWindowPort;
struct ST_ITEMTASK;
struct ST_POOLRUN;
struct ST_POOLWORKER;

// The download pool: workers that store the pictures of the items the job
// queues, in queue order, on at most the job's number of connections, and
// the stop request of the job. A worker that has stored its picture takes
// the next one at once, of this item or the next, and keeps the connections
// its client has open; without one it waits a while among the idle workers.
// Workers of a stopped job that still run count for that job only. The job
// controller owns one; it ends only after the last worker.
class CDownPool
{
public:
    CDownPool() = default;
    ~CDownPool();
    CDownPool(const CDownPool&) = delete;
    CDownPool& operator=(const CDownPool&) = delete;

    // A new job: the stop request of the last one is forgotten, and from now
    // on at most nThreads connections of this job are busy at once, the
    // job's page reads included.
    void BeginJob(int nThreads);
    // The window that sees the progress of the runs queued from now on (on
    // the second status line) and their ends; none: nobody sees them.
    void SetNotify(IWindowPort* pNotify) { m_pNotify = pNotify; }
    // Queues the pictures of an item's task behind those queued before;
    // workers start them as connections free up. The pool works on a copy:
    // the task may be changed or go at once. A picture that cannot be
    // stored on this machine halts the job: no further picture starts.
    std::shared_ptr<ST_POOLRUN> QueueTask(const ST_ITEMTASK& task, const ST_POOLSETTINGS& settings);
    // Waits until every picture of the run has been started and has ended,
    // or the job was halted and those under way have ended; after a stop
    // request, until the next picture under way has ended. Shows the run's
    // progress on the second status line, tells the window the run ended,
    // and fills outcome.
    void AwaitRun(ST_POOLRUN& run, ST_POOLOUTCOME& outcome);
    // A job of one item: BeginJob, QueueTask and AwaitRun on the returned
    // thread, after which outcome holds the result. The thread is empty
    // when it could not be started.
    std::thread StartDownProc(const ST_ITEMTASK& task, const ST_POOLSETTINGS& settings,
                              ST_POOLOUTCOME& outcome);

    // One of the job's connections, held by the job while it reads a page:
    // taken from the first picture that ends when all are busy, before any
    // further picture starts; a stop request or the program's end hands it
    // out at once.
    class CPageConnection
    {
    public:
        explicit CPageConnection(CDownPool& pool);
        ~CPageConnection();
        CPageConnection(const CPageConnection&) = delete;
        CPageConnection& operator=(const CPageConnection&) = delete;

    private:
        CDownPool& m_pool;
        std::uint64_t m_nJob = 0;
    };

    // Stop request for the running job (every stop of the job reaches it): no
    // picture starts after it, the pictures under way of the items after the
    // oldest one not yet ended give up at once, and AwaitRun returns when the
    // next picture under way has ended.
    void RequestStop();
    // True when a picture of this job could not be stored.
    bool IsHalted();
    // True from the moment an item's pictures are queued until AwaitRun has
    // seen the last queued item end.
    bool IsRunning() const { return m_bPoolRunning; }
    // The folder of the oldest item queued and not yet ended; empty while
    // none is.
    QString FillingFolder() const { return m_strFilling.Get(); }

    // The program is ending: every download fetch, of the pool's workers and
    // of the page readers, gives up at once.
    void CancelWorkers();
    // Ends the waiting workers and waits for every worker that still runs;
    // afterwards fetches run normally again.
    void WaitForWorkers();
    // Both: what the program does before it ends.
    void EndWorkers();

    // The signal the download fetches watch (ST_HTTPREQUEST::pCancel).
    const CStopSignal* CancelSignal() const { return &m_bCancel; }
    // The stop request of the running job, which the job's page reads watch
    // (ST_HTTPREQUEST::pStop).
    const CStopSignal* StopSignal() const { return &m_bStopPool; }

private:
    // All of these run with m_mutex held by the caller's lock.
    bool TakePicture(ST_POOLWORKER& worker);
    void FillConnections();
    bool WaitForPicture(std::unique_lock<std::mutex>& lock,
                        const std::shared_ptr<ST_POOLWORKER>& worker);
    bool RunEnded(const ST_POOLRUN& run) const;
    // Shows the oldest item not yet ended in FillingFolder and IsRunning.
    void ShowFront();

    // These take m_mutex themselves.
    // Takes the run out of those not yet ended.
    void EndRun(const ST_POOLRUN& run);
    // Wakes every wait of the pool to look at the stop and cancel signals.
    void WakeWaiters();

    void DownProcWorker(std::shared_ptr<ST_POOLWORKER> worker);

    std::atomic<IWindowPort*> m_pNotify{nullptr};
    CStopSignal m_bStopPool;
    std::atomic<bool> m_bPoolRunning{false};
    CGuardedText m_strFilling;
    CStopSignal m_bCancel;

    std::mutex m_mutex;
    // A picture ended, a connection came free, a stop or the program's end.
    std::condition_variable m_changed;
    std::condition_variable m_liveEnded;
    std::deque<std::shared_ptr<ST_POOLRUN>> m_queue;      // runs with pictures not yet started
    std::deque<std::shared_ptr<ST_POOLRUN>> m_unfinished; // runs queued and not yet ended
    std::vector<std::shared_ptr<ST_POOLWORKER>> m_idle;
    std::uint64_t m_nJob = 0;
    int m_nLimit = 1;       // connections of the job
    int m_nBusy = 0;        // of them busy with a picture or a page
    int m_nPageWaiting = 0; // page reads waiting for a connection
    int m_nPageHanded = 0;  // connections handed to them by ended pictures
    bool m_bHalted = false; // a picture of the job could not be stored
    int m_nLive = 0;        // worker threads that still run
    bool m_bDraining = false;
};
