#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <QString>

#include "core/guardedtext.h"
#include "net/stopsignal.h"

// The pool's settings for one run, copied from the slot by the download job.
struct ST_POOLSETTINGS
{
    std::int32_t nThreads = 1;  // workers at a time, 1 to 15
    std::int32_t nTimeout = 10; // seconds a picture's read may stall
    std::int32_t nMinKB = 0;    // smallest picture kept
    std::int32_t nMaxKB = 0;    // largest picture kept; 0: no limit
};

// What a pool run leaves for the job: the pictures that could not be stored
// on this machine (no space, no permission, a name or path refused), with
// those it did not start after the first of them, and why.
struct ST_POOLOUTCOME
{
    std::uint32_t nUnstored = 0;
    QString strReason;
    QString strFolder; // the folder of the first picture not stored
};

struct ST_POOLRUN;
struct ST_POOLWORKER;

// The download pool: a manager thread per item that keeps up to nThreads
// workers fetching the item's pictures, the stop request of the running
// run, and the workers that outlive a stopped run. A worker that has stored
// its picture waits a while for the next one, of this item or the next, and
// keeps the connections its client has open. The job controller owns one; it
// ends only after the last worker.
class CDownPool
{
public:
    CDownPool() = default;
    ~CDownPool();
    CDownPool(const CDownPool&) = delete;
    CDownPool& operator=(const CDownPool&) = delete;

    // Starts the pool manager for the pictures now in the download task; the
    // caller waits for the returned thread, after which outcome holds the
    // run's result. The thread is empty when it could not be started. The
    // pool works on a copy of the task: the task may change as soon as the
    // manager has ended, while workers of a stopped pool still run. A
    // picture that cannot be stored on this machine ends the run: no further
    // picture starts, and the manager waits for those under way.
    std::thread StartDownProc(const ST_POOLSETTINGS& settings, ST_POOLOUTCOME& outcome);

    // Stop request for the running pool (the download button sets it): no
    // picture starts after it, and the manager ends when the next worker
    // finishes.
    void RequestStop() { m_bStopPool.Raise(); }
    // True while a run stores an item's pictures.
    bool IsRunning() const { return m_bPoolRunning; }
    // The item folder the running pool fills; empty while none runs.
    QString FillingFolder() const { return m_strFilling.Get(); }

    // The program is ending: every download fetch, of the pool's workers and
    // of the page readers, gives up at once.
    void CancelWorkers() { m_bCancel.Raise(); }
    // Ends the waiting workers and waits for every worker that outlived its
    // run; afterwards fetches run normally again.
    void WaitForWorkers();
    // Both: what the program does before it ends.
    void EndWorkers();

    // The signal the download fetches watch (ST_HTTPREQUEST::pCancel).
    const CStopSignal* CancelSignal() const { return &m_bCancel; }

private:
    void DownProcManager(std::shared_ptr<ST_POOLRUN> run, ST_POOLOUTCOME& outcome);
    void StartWorker(const std::shared_ptr<ST_POOLRUN>& run, int slot, int picture);
    void DownProcWorker(std::shared_ptr<ST_POOLWORKER> worker);
    // A worker done with its picture joins the waiting ones; false while the
    // pool is being emptied, when it ends instead.
    bool Park(const std::shared_ptr<ST_POOLWORKER>& worker);
    // Waits for the next picture; false when the worker is to end.
    bool WaitForPicture(const std::shared_ptr<ST_POOLWORKER>& worker);
    void WorkerEnded();

    CStopSignal m_bStopPool;
    std::atomic<bool> m_bPoolRunning{false};
    CGuardedText m_strFilling;
    CStopSignal m_bCancel;
    // Workers that still run, for the end of the program, and those waiting
    // for a picture.
    std::mutex m_liveMutex;
    std::condition_variable m_liveEnded;
    int m_nLive = 0;
    std::vector<std::shared_ptr<ST_POOLWORKER>> m_idle;
    bool m_bDraining = false;
};
