/*
 * Fetches pages for one reader, those it announces early on background threads while it is still
 * busy with earlier ones. FetchAhead appends requests to a queue, FetchPages works through it in
 * order on each thread, and FetchItemPage gives the reader the matching answer or fetches the page
 * itself. The queue, the page states and both positions in it are shared under m_mutex, and
 * m_changed wakes whichever side waits. Without a pool nothing is fetched ahead.
 */
#include "download/itempages.h"

#include "download/downpool.h"
#include "net/urlsource.h"

namespace
{

// Threads that fetch pages ahead, and how many pages beyond the one the
// reader reads they may have fetched or be fetching.
constexpr int kFetchThreads = 2;
constexpr std::size_t kPagesAhead = 4;

} // namespace

// A page to fetch ahead and, once fetched, its answer until the reader takes
// it.
struct CItemPages::ST_AHEADPAGE
{
    enum class State
    {
        Waiting,
        Fetching,
        Fetched,
        Taken,
    };

    explicit ST_AHEADPAGE(ST_HTTPREQUEST page) : request(std::move(page)) {}

    ST_HTTPREQUEST request;
    State eState = State::Waiting;
    bool bFetched = false; // the fetch succeeded
    CUrlSource answer;
};

CItemPages::CItemPages(const CStopSignal* pCancel, CDownPool* pPool, bool bPaced,
                       std::function<void(int)> onCoolDown)
    : m_pCancel(pCancel), m_pPool(pPool), m_bPaced(bPaced), m_onCoolDown(std::move(onCoolDown)),
      m_readerClient(std::make_unique<CUrlSource>())
{
}

CItemPages::~CItemPages()
{
    {
        // Set under the lock so that a thread about to wait cannot miss the wake-up. The joins
        // then last until fetches already running return.
        std::lock_guard lock(m_mutex);
        m_bEnding = true;
    }
    m_changed.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

const CStopSignal* CItemPages::StopSignal() const
{
    return m_pPool != nullptr ? m_pPool->StopSignal() : nullptr;
}

void CItemPages::FetchAhead(std::vector<ST_HTTPREQUEST> requests)
{
    if (m_pPool == nullptr)
        return;
    {
        std::lock_guard lock(m_mutex);
        for (ST_HTTPREQUEST& request : requests)
            m_pages.push_back(std::make_unique<ST_AHEADPAGE>(std::move(request)));
    }
    m_changed.notify_all();
    // Counts from the threads already running, so a later call starts only those still lacking.
    for (int k = static_cast<int>(m_threads.size()); k < kFetchThreads; ++k)
    {
        try
        {
            m_threads.emplace_back(&CItemPages::FetchPages, this);
        }
        catch (const std::system_error&)
        {
            // Fewer threads fetch ahead; the reader fetches what they do not.
            return;
        }
    }
}

void CItemPages::FetchPages()
{
    CUrlSource source;
    std::unique_lock lock(m_mutex);
    for (;;)
    {
        m_changed.wait(lock,
                       [this] {
                           // With the reader at index 3, pages up to index 7 may be started.
                           return m_bEnding ||
                                  (m_nNext < m_pages.size() && m_nNext <= m_nReader + kPagesAhead);
                       });
        if (m_bEnding)
            return;
        // Stays valid while unlocked: FetchAhead may grow m_pages, but that moves the pointers,
        // not the pages.
        ST_AHEADPAGE& page = *m_pages[m_nNext++];
        if (page.eState != ST_AHEADPAGE::State::Waiting)
            continue;
        page.eState = ST_AHEADPAGE::State::Fetching;
        lock.unlock();
        const bool bFetched = FetchOn(source, page.request);
        lock.lock();
        page.answer.TakeAnswer(source);
        page.bFetched = bFetched;
        // Set after a failed fetch as well, or a reader waiting for this page would never wake.
        page.eState = ST_AHEADPAGE::State::Fetched;
        m_changed.notify_all();
    }
}

bool CItemPages::FetchOn(CUrlSource& client, ST_HTTPREQUEST request)
{
    request.pCancel = m_pCancel;
    request.bPaced = m_bPaced;
    request.onCoolDown = m_onCoolDown;
    if (m_pPool == nullptr)
        return client.Fetch(request, 0);
    // A stop of the job ends its reading at once.
    request.pStop = m_pPool->StopSignal();
    const CDownPool::CPageConnection connection(*m_pPool);
    return client.Fetch(request, 0);
}

bool CItemPages::FetchPage(ST_HTTPREQUEST request, CUrlSource& source)
{
    const bool bFetched = FetchOn(*m_readerClient, std::move(request));
    source.TakeAnswer(*m_readerClient);
    return bFetched;
}

// Searches by address alone, from the last match onward. Taken entries are skipped, so an address
// queued twice can be served twice.
bool CItemPages::FetchItemPage(ST_HTTPREQUEST request, CUrlSource& source)
{
    std::unique_lock lock(m_mutex);
    for (std::size_t i = m_nReader; i < m_pages.size(); ++i)
    {
        ST_AHEADPAGE& page = *m_pages[i];
        if (page.eState == ST_AHEADPAGE::State::Taken ||
            page.request.strAddress != request.strAddress)
            continue;
        m_nReader = i;
        m_changed.notify_all();
        if (page.eState == ST_AHEADPAGE::State::Waiting)
        {
            // No thread has begun this page, so the reader fetches it rather than wait; Taken
            // makes the threads pass over it.
            page.eState = ST_AHEADPAGE::State::Taken;
            break;
        }
        m_changed.wait(lock, [&page] { return page.eState == ST_AHEADPAGE::State::Fetched; });
        page.eState = ST_AHEADPAGE::State::Taken;
        source.TakeAnswer(page.answer);
        return page.bFetched;
    }
    // Released before the reader's own fetch, so the threads can go on storing answers meanwhile.
    lock.unlock();
    return FetchPage(std::move(request), source);
}
