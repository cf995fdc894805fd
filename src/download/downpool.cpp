#include "download/downpool.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include <QFileInfo>
#include <QLoggingCategory>

#include "download/downtask.h"
#include "download/savepathguard.h"
#include "net/urlsource.h"
#include "text/pagedump.h"

// What one worker needs of its picture, copied out of the task.
struct ST_PICTUREJOB
{
    QString strAddress;
    QString strAlternative; // tried when the first address yields nothing
    QString strHeaders;
    QString strFilePath;
};

// One run of the pool: its pictures and settings, and the finish reports of
// its workers. Workers hold the run, so a worker that outlives a stopped
// manager reports into its own run and never into the next one.
struct ST_POOLRUN
{
    std::vector<ST_PICTUREJOB> pictures;
    IWindowPort* pNotify = nullptr;
    int nStatusCtrl = 0;
    ST_POOLSETTINGS settings;
    const CStopSignal* pCancel = nullptr;
    QString strSaveRoot;
    QString strLogFile;
    QString strFolder; // the item folder the run fills

    std::atomic<std::uint32_t> nDone{0}; // pictures whose worker has finished
    std::atomic<std::uint32_t> nLocalFailures{0};
    std::mutex failureMutex;
    QString strFirstReason; // guarded by failureMutex
    QString strFirstPath;   // guarded by failureMutex
    std::mutex mutex;
    std::condition_variable finished;
    std::deque<int> finishedSlots; // slots whose worker has finished, oldest first
};

// A worker thread and the picture it is handed: its run, its slot there and
// its place in the run's pictures. Empty run: the worker waits.
struct ST_POOLWORKER
{
    std::mutex mutex;
    std::condition_variable handed;
    std::shared_ptr<ST_POOLRUN> run;
    int slot = 0;
    int picture = 0;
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

void ReportFinished(ST_POOLRUN& run, int slot)
{
    ++run.nDone;
    std::lock_guard lock(run.mutex);
    run.finishedSlots.push_back(slot);
    run.finished.notify_one();
}

// A picture that could not be stored on this machine: counted, named in the
// log file, and the first one kept for the job's message.
void RecordLocalFailure(ST_POOLRUN& run, const ST_PICTUREJOB& picture, const QString& reason)
{
    ++run.nLocalFailures;
    if (!run.strLogFile.isEmpty())
        AppendLogLine(run.strLogFile,
                      QStringLiteral("无法保存图片 %1：%2").arg(picture.strFilePath, reason));
    std::lock_guard lock(run.failureMutex);
    if (run.strFirstReason.isEmpty())
    {
        run.strFirstReason = reason;
        run.strFirstPath = picture.strFilePath;
    }
}

bool FailedLocally(const CUrlSource& source)
{
    return source.Outcome().eResult == FetchResult::LocalFile;
}

void FetchPicture(ST_POOLRUN& run, const ST_PICTUREJOB& picture, CUrlSource& source)
{
    if (!GuardSavePath(run.strSaveRoot, run.strLogFile, picture.strFilePath))
    {
        RecordLocalFailure(run, picture, kOutsideSavePath);
        return;
    }
    ST_HTTPREQUEST request(QString(), picture.strFilePath, kPictureConnectMs);
    request.nReadTimeout = static_cast<std::uint32_t>(run.settings.nTimeout) * 1000;
    request.nMinSizeKB = static_cast<std::uint32_t>(run.settings.nMinKB);
    request.nMaxSizeKB = static_cast<std::uint32_t>(run.settings.nMaxKB);
    request.byAttempts = 2;
    request.byRetryDelay = 1;
    request.strHeaders = picture.strHeaders;
    request.strAddress = picture.strAddress;
    request.pCancel = run.pCancel;
    source.Fetch(request, FETCH_CACHEWRITE | FETCH_NORELOAD);
    if (source.GetBodySize() == 0 && !FailedLocally(source) && !picture.strAlternative.isEmpty())
    {
        request.strAddress = picture.strAlternative;
        source.Fetch(request, FETCH_CACHEWRITE | FETCH_NORELOAD);
    }
    if (FailedLocally(source))
        RecordLocalFailure(run, picture, LocalFailureText(source.Outcome().nSystemError));
}

void TakeOutcome(ST_POOLRUN& run, std::uint32_t notStarted, ST_POOLOUTCOME& outcome)
{
    const std::uint32_t failures = run.nLocalFailures;
    if (failures == 0)
        return;
    outcome.nUnstored = failures + notStarted;
    std::lock_guard lock(run.failureMutex);
    outcome.strReason = run.strFirstReason;
    outcome.strFolder = QFileInfo(run.strFirstPath).path();
}

std::shared_ptr<ST_POOLRUN> TakeTask(const ST_POOLSETTINGS& settings, const CStopSignal* pCancel)
{
    auto run = std::make_shared<ST_POOLRUN>();
    const ST_DOWNTASK& task = *g_pDownTask;
    run->pictures.reserve(static_cast<std::size_t>(task.arrUrls.size()));
    for (qsizetype i = 0; i < task.arrUrls.size(); ++i)
    {
        ST_PICTUREJOB picture;
        const QString& address = task.arrUrls[i];
        if (const qsizetype split = address.indexOf(QStringLiteral("\r\n")); split >= 0)
        {
            picture.strAddress = address.left(split);
            picture.strAlternative = address.mid(split + 2);
        }
        else
        {
            picture.strAddress = address;
        }
        if (!task.arrHeaders.isEmpty())
            picture.strHeaders = task.arrHeaders.value(i);
        const QString name = task.arrNames.value(i);
        picture.strFilePath = IsAbsolutePictureName(name) ? name : task.strFolder + name;
        run->pictures.push_back(std::move(picture));
    }
    run->pNotify = task.hWndNotify;
    run->nStatusCtrl = task.nStatusCtrl;
    run->settings = settings;
    run->pCancel = pCancel;
    run->strSaveRoot = task.strSaveRoot;
    run->strLogFile = task.strLogFile;
    // A copy of its own: the job gives the task's folder the next item's
    // while workers of this run may still hold theirs.
    run->strFolder = QString(task.strFolder.constData(), task.strFolder.size());
    return run;
}

} // namespace

// Stores the pictures it is handed, one at a time, each reported to its own
// run; between them it waits among the idle workers. Its client keeps the
// connections the servers left open. The live count drops last, after the
// worker has let go of everything it held.
void CDownPool::DownProcWorker(std::shared_ptr<ST_POOLWORKER> worker)
{
    {
        CUrlSource source;
        for (bool bNext = true; bNext;)
        {
            std::shared_ptr<ST_POOLRUN> run;
            int slot = 0;
            int picture = 0;
            {
                std::lock_guard lock(worker->mutex);
                run = std::move(worker->run);
                slot = worker->slot;
                picture = worker->picture;
            }
            try
            {
                FetchPicture(*run, run->pictures[static_cast<std::size_t>(picture)], source);
            }
            catch (...)
            {
                // A picture that cannot be fetched or written is skipped.
            }
            // Waiting before the report lets the manager hand this worker the
            // next picture at once.
            bNext = Park(worker);
            ReportFinished(*run, slot);
            run.reset();
            bNext = bNext && WaitForPicture(worker);
        }
    }
    worker.reset();
    WorkerEnded();
}

bool CDownPool::Park(const std::shared_ptr<ST_POOLWORKER>& worker)
{
    std::lock_guard lock(m_liveMutex);
    if (m_bDraining)
        return false;
    m_idle.push_back(worker);
    return true;
}

bool CDownPool::WaitForPicture(const std::shared_ptr<ST_POOLWORKER>& worker)
{
    const auto handed = [&worker] { return worker->run != nullptr || worker->bEnd; };
    {
        std::unique_lock lock(worker->mutex);
        if (worker->handed.wait_for(lock, kIdleLimit, handed))
            return !worker->bEnd;
    }
    // Waited long enough: the worker ends, unless it was taken meanwhile.
    {
        std::lock_guard lock(m_liveMutex);
        const auto found = std::find(m_idle.begin(), m_idle.end(), worker);
        if (found != m_idle.end())
        {
            m_idle.erase(found);
            return false;
        }
    }
    std::unique_lock lock(worker->mutex);
    worker->handed.wait(lock, handed);
    return !worker->bEnd;
}

void CDownPool::WorkerEnded()
{
    std::lock_guard lock(m_liveMutex);
    if (--m_nLive == 0)
        m_liveEnded.notify_all();
}

// Hands a slot's picture to a waiting worker, or to a new one; a worker that
// cannot be started counts its picture as done at once, so the manager moves
// on.
void CDownPool::StartWorker(const std::shared_ptr<ST_POOLRUN>& run, int slot, int picture)
{
    std::shared_ptr<ST_POOLWORKER> worker;
    {
        std::lock_guard lock(m_liveMutex);
        if (!m_idle.empty())
        {
            worker = std::move(m_idle.back());
            m_idle.pop_back();
        }
        else
        {
            ++m_nLive;
        }
    }
    const bool bWaiting = worker != nullptr;
    if (!bWaiting)
        worker = std::make_shared<ST_POOLWORKER>();
    {
        std::lock_guard lock(worker->mutex);
        worker->run = run;
        worker->slot = slot;
        worker->picture = picture;
    }
    if (bWaiting)
    {
        worker->handed.notify_one();
        return;
    }
    try
    {
        std::thread(&CDownPool::DownProcWorker, this, worker).detach();
    }
    catch (const std::system_error&)
    {
        WorkerEnded();
        ReportFinished(*run, slot);
    }
}

void CDownPool::DownProcManager(std::shared_ptr<ST_POOLRUN> run, ST_POOLOUTCOME& outcome)
{
    const int count = static_cast<int>(run->pictures.size());
    const int nSlots = std::min(run->settings.nThreads, count);
    if (nSlots <= 0)
        return;
    m_strFilling.Set(QString(run->strFolder.constData(), run->strFolder.size()));
    m_bPoolRunning = true;
    const auto start = Clock::now();

    for (int k = 0; k < nSlots; ++k)
        StartWorker(run, k, k);
    int next = nSlots;
    int running = nSlots; // started workers whose finish the manager has not taken
    std::uint32_t shown = static_cast<std::uint32_t>(count) + 1;
    while (running > 0)
    {
        int slot = 0;
        {
            std::unique_lock lock(run->mutex);
            run->finished.wait(lock, [&run] { return !run->finishedSlots.empty(); });
            slot = run->finishedSlots.front();
            run->finishedSlots.pop_front();
        }
        --running;
        if (m_bStopPool.IsRaised())
            break;
        qCDebug(lcPool, "Close Handle:%d", slot);
        // After a picture that could not be stored, the next ones would meet
        // the same disk: none starts, and those under way are waited for.
        if (next < count && run->nLocalFailures == 0)
        {
            // The single-thread pause before the next picture; a stop request
            // ends it.
            if (run->settings.nThreads == 1)
                m_bStopPool.WaitFor(kSingleThreadPause);
            if (m_bStopPool.IsRaised())
                break;
            StartWorker(run, slot, next);
            ++next;
            ++running;
        }
        const std::uint32_t done = run->nDone;
        const bool last = running == 0;
        if ((done != shown || last) && run->pNotify != nullptr)
        {
            run->pNotify->SetControlText(run->nStatusCtrl,
                                         QStringLiteral("已下载%1/%2......").arg(done).arg(count));
            shown = done;
        }
    }
    qCDebug(lcPool, "OK");
    TakeOutcome(*run, static_cast<std::uint32_t>(count - next), outcome);

    if (run->pNotify != nullptr)
    {
        const auto seconds =
            std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start).count();
        run->pNotify->DownloadDone(static_cast<int>(seconds), count);
    }
    m_bPoolRunning = false;
    m_strFilling.Set({});
}

std::thread CDownPool::StartDownProc(const ST_POOLSETTINGS& settings, ST_POOLOUTCOME& outcome)
{
    m_bStopPool.Lower();
    outcome = {};
    try
    {
        return std::thread(&CDownPool::DownProcManager, this, TakeTask(settings, &m_bCancel),
                           std::ref(outcome));
    }
    catch (const std::system_error&)
    {
        return {};
    }
}

void CDownPool::WaitForWorkers()
{
    std::vector<std::shared_ptr<ST_POOLWORKER>> idle;
    {
        std::lock_guard lock(m_liveMutex);
        m_bDraining = true;
        idle.swap(m_idle);
    }
    for (const std::shared_ptr<ST_POOLWORKER>& worker : idle)
    {
        {
            std::lock_guard lock(worker->mutex);
            worker->bEnd = true;
        }
        worker->handed.notify_one();
    }
    idle.clear();
    {
        std::unique_lock lock(m_liveMutex);
        m_liveEnded.wait(lock, [this] { return m_nLive == 0; });
        m_bDraining = false;
    }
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
