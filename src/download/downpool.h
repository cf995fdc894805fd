#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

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

// Starts the pool manager for the pictures now in the download task; the
// caller waits for the returned thread. The thread is empty when it could not
// be started. The pool works on a copy of the task: the task may change as
// soon as the manager has ended, while workers of a stopped pool still run.
std::thread StartDownProc();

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
