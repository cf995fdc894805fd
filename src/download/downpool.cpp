#include "download/downpool.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include <QLoggingCategory>

#include "download/downtask.h"
#include "net/urlsource.h"

std::atomic<std::int32_t> g_nThreads{1};
std::atomic<std::int32_t> g_nTimeout{10};
std::atomic<std::int32_t> g_nMinKB{0};
std::atomic<std::int32_t> g_nMaxKB{0};
std::atomic<bool> g_bStopPool{false};
std::atomic<bool> g_bPoolRunning{false};

namespace
{

Q_LOGGING_CATEGORY(lcPool, "kestrow.pool", QtWarningMsg)

using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kPictureConnectMs = 20000;
constexpr auto kSingleThreadPause = std::chrono::milliseconds(2000);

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
    std::int32_t nThreads = 1;
    std::int32_t nTimeout = 10;
    std::int32_t nMinKB = 0;
    std::int32_t nMaxKB = 0;

    std::atomic<std::uint32_t> nDone{0}; // pictures whose worker has finished
    std::mutex mutex;
    std::condition_variable finished;
    std::deque<int> finishedSlots; // slots whose worker has finished, oldest first
};

// Workers that still run, for the end of the program.
struct ST_LIVEWORKERS
{
    std::mutex mutex;
    std::condition_variable ended;
    int nLive = 0;
    std::atomic<bool> bCancel{false};
};

// The program waits for them (EndPoolWorkers) before this ends.
ST_LIVEWORKERS g_liveWorkers;

ST_LIVEWORKERS& LiveWorkers()
{
    return g_liveWorkers;
}

void ReportFinished(ST_POOLRUN& run, int slot)
{
    ++run.nDone;
    std::lock_guard lock(run.mutex);
    run.finishedSlots.push_back(slot);
    run.finished.notify_one();
}

void FetchPicture(const ST_POOLRUN& run, const ST_PICTUREJOB& picture)
{
    ST_HTTPREQUEST request(QString(), picture.strFilePath, kPictureConnectMs);
    request.nReadTimeout = static_cast<std::uint32_t>(run.nTimeout) * 1000;
    request.nMinSizeKB = static_cast<std::uint32_t>(run.nMinKB);
    request.nMaxSizeKB = static_cast<std::uint32_t>(run.nMaxKB);
    request.byAttempts = 2;
    request.byRetryDelay = 1;
    request.strHeaders = picture.strHeaders;
    request.strAddress = picture.strAddress;
    request.pCancel = DownloadCancelFlag();
    CUrlSource source;
    source.Fetch(request, FETCH_CACHEWRITE | FETCH_NORELOAD);
    if (source.GetBodySize() == 0 && !picture.strAlternative.isEmpty())
    {
        request.strAddress = picture.strAlternative;
        source.Fetch(request, FETCH_CACHEWRITE | FETCH_NORELOAD);
    }
}

// Stores one picture, then reports to its run. The live count drops last,
// after the worker has let go of everything it held.
void DownProcWorker(std::shared_ptr<ST_POOLRUN> run, int slot, int picture)
{
    try
    {
        FetchPicture(*run, run->pictures[static_cast<std::size_t>(picture)]);
    }
    catch (...)
    {
        // A picture that cannot be fetched or written is skipped.
    }
    ReportFinished(*run, slot);
    run.reset();
    ST_LIVEWORKERS& live = LiveWorkers();
    std::lock_guard lock(live.mutex);
    if (--live.nLive == 0)
        live.ended.notify_all();
}

// Starts the worker of a slot; a worker that cannot be started counts its
// picture as done at once, so the manager moves on.
void StartWorker(const std::shared_ptr<ST_POOLRUN>& run, int slot, int picture)
{
    ST_LIVEWORKERS& live = LiveWorkers();
    {
        std::lock_guard lock(live.mutex);
        ++live.nLive;
    }
    try
    {
        std::thread(DownProcWorker, run, slot, picture).detach();
    }
    catch (const std::system_error&)
    {
        {
            std::lock_guard lock(live.mutex);
            if (--live.nLive == 0)
                live.ended.notify_all();
        }
        ReportFinished(*run, slot);
    }
}

// The single-thread pause before the next picture; a stop request ends it.
void PauseBeforeNextPicture()
{
    const auto end = Clock::now() + kSingleThreadPause;
    while (!g_bStopPool && Clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

void DownProcManager(std::shared_ptr<ST_POOLRUN> run)
{
    const int count = static_cast<int>(run->pictures.size());
    const int nSlots = std::min(run->nThreads, count);
    if (nSlots <= 0)
        return;
    g_bPoolRunning = true;
    const auto start = Clock::now();

    for (int k = 0; k < nSlots; ++k)
        StartWorker(run, k, k);
    int next = nSlots;
    std::uint32_t shown = static_cast<std::uint32_t>(count) + 1;
    for (bool last = false; !last;)
    {
        int slot = 0;
        {
            std::unique_lock lock(run->mutex);
            run->finished.wait(lock, [&run] { return !run->finishedSlots.empty(); });
            slot = run->finishedSlots.front();
            run->finishedSlots.pop_front();
        }
        if (g_bStopPool)
            break;
        qCDebug(lcPool, "Close Handle:%d", slot);
        if (next < count)
        {
            if (run->nThreads == 1)
                PauseBeforeNextPicture();
            if (g_bStopPool)
                break;
            StartWorker(run, slot, next);
            ++next;
        }
        const std::uint32_t done = run->nDone;
        last = done >= static_cast<std::uint32_t>(count);
        if ((done != shown || last) && run->pNotify != nullptr)
        {
            run->pNotify->SetControlText(run->nStatusCtrl,
                                         QStringLiteral("已下载%1/%2......").arg(done).arg(count));
            shown = done;
        }
    }
    qCDebug(lcPool, "OK");

    if (run->pNotify != nullptr)
    {
        const auto seconds =
            std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start).count();
        run->pNotify->DownloadDone(static_cast<int>(seconds), count);
    }
    g_bPoolRunning = false;
}

std::shared_ptr<ST_POOLRUN> TakeTask()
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
    run->nThreads = g_nThreads;
    run->nTimeout = g_nTimeout;
    run->nMinKB = g_nMinKB;
    run->nMaxKB = g_nMaxKB;
    return run;
}

} // namespace

std::thread StartDownProc()
{
    g_bStopPool = false;
    try
    {
        return std::thread(DownProcManager, TakeTask());
    }
    catch (const std::system_error&)
    {
        return {};
    }
}

void CancelPoolWorkers()
{
    LiveWorkers().bCancel = true;
}

void WaitForPoolWorkers()
{
    ST_LIVEWORKERS& live = LiveWorkers();
    std::unique_lock lock(live.mutex);
    live.ended.wait(lock, [&live] { return live.nLive == 0; });
    live.bCancel = false;
}

void EndPoolWorkers()
{
    CancelPoolWorkers();
    WaitForPoolWorkers();
}

const std::atomic<bool>* DownloadCancelFlag()
{
    return &LiveWorkers().bCancel;
}
