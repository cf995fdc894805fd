// SPDX-License-Identifier: GPL-3.0-or-later

#include "download/downpool.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include <QCoreApplication>
#include <QFileInfo>
#include <QLoggingCategory>

#include "core/controlids.h"
#include "core/windowport.h"
#include "download/itemtask.h"
#include "download/savepathguard.h"
#include "net/failurewords.h"
#include "net/urlsource.h"
#include "text/pagedump.h"

// What one worker needs of its picture, copied out of the task.
struct ST_PICTUREJOB
{
    QString strAddress;
    QString strAlternative; // tried when the first address yields nothing
    QString strHeaders;
    QString strFilePath;
    bool bVideo = false; // limited as a video, not by the slot's picture sizes
};

// The pictures of one item in the queue, their settings, and how far the
// workers have come with them. Workers hold the run while they fetch, so a
// worker of a stopped job reports into its own run and never into the next.
struct ST_POOLRUN
{
    std::vector<ST_PICTUREJOB> pictures;
    IWindowPort* pNotify = nullptr;
    ST_POOLSETTINGS settings;
    const CStopSignal* pCancel = nullptr;
    QString strSaveRoot;
    QString strLogFile;
    QString strNamedBy; // where the page that named the pictures came from
    QString strFolder;  // the item folder the run fills
    std::uint64_t nJob = 0;
    // Raised when a stop leaves the run behind (an item after the one being
    // stored): its fetches under way give up at once.
    CStopSignal bAbandoned;

    // Guarded by the pool's mutex.
    int nStarted = 0; // pictures handed to workers, in order
    int nDone = 0;    // pictures whose worker has finished

    std::atomic<std::uint32_t> nStored{0};
    std::atomic<std::uint32_t> nGone{0};
    std::atomic<std::uint32_t> nFailed{0};
    std::atomic<std::uint32_t> nLocalFailures{0};
    std::mutex failureMutex;
    PictureFailure eFirstFailure = PictureFailure::None; // guarded by failureMutex
    QString strFirstReason;                              // guarded by failureMutex
    QString strFirstPath;                                // guarded by failureMutex
    bool bFirstPathRefused = false;                      // guarded by failureMutex
};

// A worker thread and the picture it is handed. Empty run: the worker waits
// among the idle ones. Guarded by the pool's mutex.
struct ST_POOLWORKER
{
    std::condition_variable handed;
    std::shared_ptr<ST_POOLRUN> run;
    int picture = 0;
    std::uint64_t nJob = 0; // the job whose connection the worker holds
    bool bEnd = false;
};

namespace
{

Q_LOGGING_CATEGORY(lcPool, "kestrow.pool", QtWarningMsg)

using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kPictureConnectMs = 20000;
constexpr auto kSingleThreadPause = std::chrono::milliseconds(2000);
// How long a worker waits for its next picture before it ends: longer than
// the job takes to read the next item's pages.
constexpr auto kIdleLimit = std::chrono::seconds(15);

// A picture that could not be stored on this machine: counted, named in the
// log file (in Chinese, whatever the user's language), and the first one kept
// for the job's message.
void RecordLocalFailure(ST_POOLRUN& run, const ST_PICTUREJOB& picture,
                        const ST_LOCALFAILURE& reason, bool bPathRefused = false)
{
    ++run.nLocalFailures;
    if (!run.strLogFile.isEmpty())
        AppendLogLine(
            run.strLogFile,
            QStringLiteral("无法保存图片 %1：%2").arg(picture.strFilePath, reason.strLog));
    std::lock_guard lock(run.failureMutex);
    if (run.strFirstReason.isEmpty())
    {
        run.strFirstReason = reason.strShown;
        run.strFirstPath = picture.strFilePath;
        run.bFirstPathRefused = bPathRefused;
    }
}

bool FailedLocally(const CUrlSource& source)
{
    return source.Outcome().eResult == FetchResult::LocalFile;
}

// The answer says the picture no longer exists: there is nothing to store,
// now or later.
bool IsGone(const ST_FETCHOUTCOME& outcome)
{
    return outcome.eResult == FetchResult::HttpStatus &&
           (outcome.nStatus == 404 || outcome.nStatus == 410);
}

PictureFailure FailureOf(const ST_FETCHOUTCOME& outcome)
{
    switch (outcome.eResult)
    {
    case FetchResult::Network:
        return PictureFailure::Transfer;
    case FetchResult::HttpStatus:
        return PictureFailure::Server;
    case FetchResult::Refused:
        return PictureFailure::Size;
    default:
        return PictureFailure::Address;
    }
}

// A picture whose fetch failed where a later download may store it: counted,
// named in the log file, and the cause of the first one kept for the job.
void RecordTransferFailure(ST_POOLRUN& run, const ST_PICTUREJOB& picture,
                           const ST_FETCHOUTCOME& outcome)
{
    ++run.nFailed;
    if (!run.strLogFile.isEmpty())
        AppendLogLine(run.strLogFile, QStringLiteral("图片未能下载 %1：%2")
                                          .arg(picture.strAddress, FetchFailureLogWords(outcome)));
    std::lock_guard lock(run.failureMutex);
    if (run.eFirstFailure == PictureFailure::None)
        run.eFirstFailure = FailureOf(outcome);
}

void FetchPicture(ST_POOLRUN& run, const ST_PICTUREJOB& picture, CUrlSource& source)
{
    if (!GuardSavePath(run.strSaveRoot, run.strLogFile, picture.strFilePath))
    {
        RecordLocalFailure(run, picture, OutsideSavePathText(), true);
        return;
    }
    ST_HTTPREQUEST request(QString(), picture.strFilePath, kPictureConnectMs);
    request.nReadTimeout = static_cast<std::uint32_t>(run.settings.nTimeout) * 1000;
    if (picture.bVideo)
    {
        request.nMostFileBytes = kMostVideoBytes;
    }
    else
    {
        request.nMinSizeKB = static_cast<std::uint32_t>(run.settings.nMinKB);
        request.nMaxSizeKB = static_cast<std::uint32_t>(run.settings.nMaxKB);
    }
    request.byAttempts = 2;
    request.byRetryDelay = 1;
    request.strHeaders = picture.strHeaders;
    request.strAddress = picture.strAddress;
    request.strNamedBy = run.strNamedBy;
    request.pCancel = run.pCancel;
    request.pStop = &run.bAbandoned;
    bool bStored = source.Fetch(request, FETCH_CACHEWRITE | FETCH_NORELOAD);
    if (source.GetBodySize() == 0 && !FailedLocally(source) && !picture.strAlternative.isEmpty())
    {
        request.strAddress = picture.strAlternative;
        bStored = source.Fetch(request, FETCH_CACHEWRITE | FETCH_NORELOAD);
    }
    const ST_FETCHOUTCOME& outcome = source.Outcome();
    if (bStored)
        ++run.nStored;
    else if (FailedLocally(source))
        RecordLocalFailure(run, picture, LocalFailureText(outcome.nSystemError));
    else if (IsGone(outcome))
        ++run.nGone;
    else if (outcome.eResult != FetchResult::Cancelled)
        RecordTransferFailure(run, picture, outcome);
}

void TakeOutcome(ST_POOLRUN& run, std::uint32_t notStarted, ST_POOLOUTCOME& outcome)
{
    outcome.nStored = run.nStored;
    outcome.nGone = run.nGone;
    outcome.nFailed = run.nFailed;
    const std::uint32_t failures = run.nLocalFailures;
    std::lock_guard lock(run.failureMutex);
    outcome.eFailure = run.eFirstFailure;
    if (failures == 0)
        return;
    outcome.nUnstored = failures + notStarted;
    outcome.strReason = run.strFirstReason;
    outcome.strFolder = QFileInfo(run.strFirstPath).path();
    outcome.bPathRefused = run.bFirstPathRefused;
}

std::shared_ptr<ST_POOLRUN> TakeTask(const ST_ITEMTASK& task, const ST_POOLSETTINGS& settings,
                                     const CStopSignal* pCancel, IWindowPort* pNotify)
{
    auto run = std::make_shared<ST_POOLRUN>();
    run->pictures.reserve(static_cast<std::size_t>(task.arrUrls.size()));
    for (qsizetype i = 0; i < task.arrUrls.size(); ++i)
    {
        ST_PICTUREJOB picture;
        picture.strAddress = FetchedAddress(task.arrUrls[i]);
        picture.strAlternative = AlternativeAddress(task.arrUrls[i]);
        if (!task.arrHeaders.isEmpty())
            picture.strHeaders = task.arrHeaders.value(i);
        picture.strFilePath = PicturePath(task, i);
        picture.bVideo = task.arrVideos.contains(i);
        run->pictures.push_back(std::move(picture));
    }
    run->pNotify = pNotify;
    run->settings = settings;
    run->pCancel = pCancel;
    run->strSaveRoot = task.strSaveRoot;
    run->strLogFile = task.strLogFile;
    run->strNamedBy = task.strNamedBy;
    // A copy of its own, not shared with the task, which its reader's thread
    // may go on changing.
    run->strFolder = QString(task.strFolder.constData(), task.strFolder.size());
    return run;
}

} // namespace

// Hands the worker the next picture of the queue when the job has a
// connection free for it and no page read waits for one.
bool CDownPool::TakePicture(ST_POOLWORKER& worker)
{
    if (m_bStopPool.IsRaised() || m_bHalted || m_nBusy >= m_nLimit ||
        m_nPageWaiting > m_nPageHanded)
        return false;
    while (!m_queue.empty())
    {
        const std::shared_ptr<ST_POOLRUN>& run = m_queue.front();
        if (run->nStarted < static_cast<int>(run->pictures.size()))
        {
            worker.run = run;
            worker.picture = run->nStarted++;
            worker.nJob = m_nJob;
            ++m_nBusy;
            return true;
        }
        m_queue.pop_front();
    }
    return false;
}

// Gives queued pictures to idle workers, or to new ones, while the job has
// connections free. A worker that cannot be started counts its picture as
// ended at once, so the run still ends.
void CDownPool::FillConnections()
{
    for (;;)
    {
        std::shared_ptr<ST_POOLWORKER> worker;
        if (!m_idle.empty())
            worker = m_idle.back();
        else
            worker = std::make_shared<ST_POOLWORKER>();
        if (!TakePicture(*worker))
            return;
        if (!m_idle.empty())
        {
            m_idle.pop_back();
            worker->handed.notify_one();
            continue;
        }
        ++m_nLive;
        try
        {
            std::thread(&CDownPool::DownProcWorker, this, worker).detach();
        }
        catch (const std::system_error&)
        {
            --m_nLive;
            --m_nBusy;
            ++worker->run->nDone;
            m_changed.notify_all();
        }
    }
}

// Waits among the idle workers for the next picture; false when the worker
// is to end: the pool is emptied, or it waited long enough and nobody took it
// meanwhile.
bool CDownPool::WaitForPicture(std::unique_lock<std::mutex>& lock,
                               const std::shared_ptr<ST_POOLWORKER>& worker)
{
    const auto handed = [&worker] { return worker->run != nullptr || worker->bEnd; };
    if (!worker->handed.wait_for(lock, kIdleLimit, handed))
    {
        m_idle.erase(std::find(m_idle.begin(), m_idle.end(), worker));
        return false;
    }
    return !worker->bEnd;
}

bool CDownPool::RunEnded(const ST_POOLRUN& run) const
{
    const bool bHalted = m_bHalted && run.nJob == m_nJob;
    return run.nDone == run.nStarted &&
           (run.nStarted == static_cast<int>(run.pictures.size()) || bHalted);
}

void CDownPool::ShowFront()
{
    if (m_unfinished.empty())
    {
        m_strFilling.Set({});
        m_bPoolRunning = false;
        return;
    }
    const QString& folder = m_unfinished.front()->strFolder;
    m_strFilling.Set(QString(folder.constData(), folder.size()));
    m_bPoolRunning = true;
}

void CDownPool::WakeWaiters()
{
    // Taken and released so that a waiter between its test and its wait
    // cannot miss the signal raised before.
    {
        std::lock_guard lock(m_mutex);
    }
    m_changed.notify_all();
}

// Stores the pictures it is handed, one after another, each reported to its
// own run; between them it takes the next picture of the queue itself, or
// waits among the idle workers. Its client keeps the connections the servers
// left open. The live count drops last, after the worker has let go of
// everything it held.
void CDownPool::DownProcWorker(std::shared_ptr<ST_POOLWORKER> worker)
{
    {
        CUrlSource source;
        std::unique_lock lock(m_mutex);
        for (;;)
        {
            std::shared_ptr<ST_POOLRUN> run = std::move(worker->run);
            const int picture = worker->picture;
            const std::uint64_t job = worker->nJob;
            lock.unlock();
            try
            {
                FetchPicture(*run, run->pictures[static_cast<std::size_t>(picture)], source);
            }
            catch (...)
            {
                // A picture that cannot be fetched or written is skipped.
            }
            lock.lock();
            ++run->nDone;
            if (run->nLocalFailures > 0 && job == m_nJob)
                m_bHalted = true;
            m_changed.notify_all();
            // The single-thread pause before the item's next picture; a stop
            // request or the program's end ends it. The connection stays with
            // the worker.
            if (run->settings.nThreads == 1 && !m_bHalted &&
                run->nStarted < static_cast<int>(run->pictures.size()))
                m_changed.wait_for(lock, kSingleThreadPause,
                                   [this]
                                   { return m_bStopPool.IsRaised() || m_bCancel.IsRaised(); });
            run.reset();
            if (job == m_nJob)
            {
                if (m_nPageWaiting > m_nPageHanded)
                {
                    ++m_nPageHanded;
                    m_changed.notify_all();
                }
                else
                {
                    --m_nBusy;
                }
            }
            qCDebug(lcPool, "Close Handle:%d", picture);
            if (TakePicture(*worker))
                continue;
            if (m_bDraining)
                break;
            m_idle.push_back(worker);
            if (!WaitForPicture(lock, worker))
                break;
        }
    }
    worker.reset();
    std::lock_guard lock(m_mutex);
    if (--m_nLive == 0)
        m_liveEnded.notify_all();
}

void CDownPool::BeginJob(int nThreads)
{
    std::lock_guard lock(m_mutex);
    m_bStopPool.Lower();
    ++m_nJob;
    m_nLimit = std::max(nThreads, 1);
    m_nBusy = 0;
    m_nPageHanded = 0;
    m_bHalted = false;
    m_queue.clear();
    m_unfinished.clear();
    ShowFront();
}

std::shared_ptr<ST_POOLRUN> CDownPool::QueueTask(const ST_ITEMTASK& task,
                                                 const ST_POOLSETTINGS& settings)
{
    std::shared_ptr<ST_POOLRUN> run = TakeTask(task, settings, &m_bCancel, m_pNotify);
    std::lock_guard lock(m_mutex);
    run->nJob = m_nJob;
    m_queue.push_back(run);
    m_unfinished.push_back(run);
    ShowFront();
    FillConnections();
    return run;
}

void CDownPool::AwaitRun(ST_POOLRUN& run, ST_POOLOUTCOME& outcome)
{
    outcome = {};
    const int count = static_cast<int>(run.pictures.size());
    if (count == 0)
    {
        outcome.bComplete = true;
        EndRun(run);
        return;
    }
    const auto start = Clock::now();

    int shown = -1;
    int doneAtStop = -1;
    std::unique_lock lock(m_mutex);
    for (;;)
    {
        // After a stop request the wait ends when the next picture under way
        // has ended, or at once when none is.
        if (m_bStopPool.IsRaised())
        {
            if (doneAtStop < 0)
                doneAtStop = run.nDone;
            if (run.nDone > doneAtStop || run.nDone == run.nStarted)
                break;
            m_changed.wait(lock);
            continue;
        }
        const bool bEnded = RunEnded(run);
        const int done = run.nDone;
        if ((done != shown && done > 0) || bEnded)
        {
            lock.unlock();
            if (run.pNotify != nullptr)
                run.pNotify->SetControlText(
                    IDC_STATE2, QCoreApplication::translate("DownPool", "已下载%1/%2......")
                                    .arg(done)
                                    .arg(count));
            shown = done;
            lock.lock();
            if (bEnded)
                break;
            continue;
        }
        m_changed.wait(lock);
    }
    outcome.bComplete = run.nDone == count;
    const int started = run.nStarted;
    lock.unlock();
    qCDebug(lcPool, "OK");
    TakeOutcome(run, static_cast<std::uint32_t>(count - started), outcome);

    if (run.pNotify != nullptr)
    {
        const auto seconds =
            std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start).count();
        run.pNotify->DownloadDone(static_cast<int>(seconds), count);
    }
    EndRun(run);
}

void CDownPool::EndRun(const ST_POOLRUN& run)
{
    std::lock_guard lock(m_mutex);
    const auto found = std::find_if(m_unfinished.begin(), m_unfinished.end(),
                                    [&run](const std::shared_ptr<ST_POOLRUN>& open)
                                    { return open.get() == &run; });
    if (found != m_unfinished.end())
        m_unfinished.erase(found);
    ShowFront();
}

std::thread CDownPool::StartDownProc(const ST_ITEMTASK& task, const ST_POOLSETTINGS& settings,
                                     ST_POOLOUTCOME& outcome)
{
    BeginJob(settings.nThreads);
    outcome = {};
    std::shared_ptr<ST_POOLRUN> run = QueueTask(task, settings);
    try
    {
        return std::thread([this, run, &outcome] { AwaitRun(*run, outcome); });
    }
    catch (const std::system_error&)
    {
        RequestStop();
        return {};
    }
}

CDownPool::CPageConnection::CPageConnection(CDownPool& pool) : m_pool(pool)
{
    std::unique_lock lock(pool.m_mutex);
    m_nJob = pool.m_nJob;
    ++pool.m_nPageWaiting;
    pool.m_changed.wait(lock,
                        [&pool]
                        {
                            return pool.m_nPageHanded > 0 || pool.m_nBusy < pool.m_nLimit ||
                                   pool.m_bStopPool.IsRaised() || pool.m_bCancel.IsRaised();
                        });
    --pool.m_nPageWaiting;
    if (pool.m_nPageHanded > 0)
        --pool.m_nPageHanded;
    else
        ++pool.m_nBusy;
}

CDownPool::CPageConnection::~CPageConnection()
{
    std::lock_guard lock(m_pool.m_mutex);
    if (m_nJob != m_pool.m_nJob)
        return;
    --m_pool.m_nBusy;
    // Another page read may be waiting for this connection; pictures take
    // it only when none is.
    m_pool.m_changed.notify_all();
    m_pool.FillConnections();
}

void CDownPool::RequestStop()
{
    m_bStopPool.Raise();
    {
        // The item being stored keeps the pictures under way; those of the
        // items after it end at once.
        std::lock_guard lock(m_mutex);
        for (std::size_t i = 1; i < m_unfinished.size(); ++i)
            m_unfinished[i]->bAbandoned.Raise();
    }
    m_changed.notify_all();
}

bool CDownPool::IsHalted()
{
    std::lock_guard lock(m_mutex);
    return m_bHalted;
}

void CDownPool::CancelWorkers()
{
    m_bCancel.Raise();
    WakeWaiters();
}

void CDownPool::WaitForWorkers()
{
    std::unique_lock lock(m_mutex);
    m_bDraining = true;
    for (const std::shared_ptr<ST_POOLWORKER>& worker : m_idle)
    {
        worker->bEnd = true;
        worker->handed.notify_one();
    }
    m_idle.clear();
    m_liveEnded.wait(lock, [this] { return m_nLive == 0; });
    m_bDraining = false;
    lock.unlock();
    m_bCancel.Lower();
}

void CDownPool::EndWorkers()
{
    CancelWorkers();
    WaitForWorkers();
}

CDownPool::~CDownPool()
{
    EndWorkers();
}
