#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include <QString>

// The pool's settings, copied from the slot by the download job before each
// pool run.
extern std::atomic<std::int32_t> g_nThreads; // workers at a time, 1 to 15
extern std::atomic<std::int32_t> g_nTimeout; // seconds a picture's read may stall
extern std::atomic<std::int32_t> g_nMinKB;   // smallest picture kept
extern std::atomic<std::int32_t> g_nMaxKB;   // largest picture kept; 0: no limit

// Stop request for the running pool (the download button sets it).
extern std::atomic<bool> g_bStopPool;
// True while a pool stores an item's pictures.
extern std::atomic<bool> g_bPoolRunning;

// What a pool run leaves for the job: the pictures that could not be stored
// on this machine (no space, no permission, a name or path refused), with
// those it did not start after the first of them, and why.
struct ST_POOLOUTCOME
{
    std::uint32_t nUnstored = 0;
    QString strReason;
    QString strFolder; // the folder of the first picture not stored
};

// Starts the pool manager for the pictures now in the download task; the
// caller waits for the returned thread, after which outcome holds the run's
// result. The thread is empty when it could not be started. The pool works
// on a copy of the task: the task may change as soon as the manager has
// ended, while workers of a stopped pool still run. A picture that cannot be
// stored on this machine ends the run: no further picture starts, and the
// manager waits for those under way.
std::thread StartDownProc(ST_POOLOUTCOME& outcome);

// The program is ending: every download fetch, of the pool's workers and of
// the page readers, gives up at once.
void CancelPoolWorkers();
// Waits for every worker that outlived its pool; afterwards fetches run
// normally again.
void WaitForPoolWorkers();
// Both: what the program does before it ends.
void EndPoolWorkers();

// The flag the download fetches watch (ST_HTTPREQUEST::pCancel).
const std::atomic<bool>* DownloadCancelFlag();
