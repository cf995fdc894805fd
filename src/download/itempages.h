#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "net/httprequest.h"

class CDownPool;
class CStopSignal;
class CUrlSource;

// How the download job's reader fetches its pages: each fetch on one of
// the job's connections of the pool, and the items' own pages fetched ahead
// once the job reads ahead: a few threads of its own fetch the next items'
// pages, at most a few items ahead of the reader, so that the reader finds
// them fetched and only waits for the descriptions.
class CItemPages
{
public:
    // pCancel: the signal every page fetch watches (the program's end).
    // pPool: the pool whose connections the fetches take, and whose stop
    // request ends them at once; without one they take none, and nothing is
    // fetched ahead.
    // bPaced: the pages are fetched at the pace of the sites' hosts (today's
    // mode); a cool-down that holds a fetch is told to onCoolDown, from the
    // thread that waits.
    CItemPages(const CStopSignal* pCancel, CDownPool* pPool, bool bPaced = false,
               std::function<void(int)> onCoolDown = {});
    // Ends the fetching ahead; a fetch under way is waited for.
    ~CItemPages();
    CItemPages(const CItemPages&) = delete;
    CItemPages& operator=(const CItemPages&) = delete;

    const CStopSignal* CancelSignal() const { return m_pCancel; }
    // The stop request of the job whose pages these are; none without a pool.
    const CStopSignal* StopSignal() const;

    // Starts fetching these items' pages ahead, in this order, the order
    // the reader will ask for them.
    void FetchAhead(std::vector<ST_HTTPREQUEST> requests);

    // Fetches an item's own page into source. The page fetched ahead for its
    // address is handed over instead, once its fetch has ended. True when
    // the fetch succeeded.
    bool FetchItemPage(ST_HTTPREQUEST request, CUrlSource& source);
    // Fetches any other page of an item into source now.
    bool FetchPage(ST_HTTPREQUEST request, CUrlSource& source);

private:
    struct ST_AHEADPAGE;
    void FetchPages();
    // One fetch on one of the job's connections.
    bool FetchOn(CUrlSource& client, ST_HTTPREQUEST request);

    const CStopSignal* m_pCancel;
    CDownPool* m_pPool;
    const bool m_bPaced;
    const std::function<void(int)> m_onCoolDown;
    // The reader's own fetches go through one client, which keeps the
    // connections the servers left open from one page to the next.
    std::unique_ptr<CUrlSource> m_readerClient;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::unique_ptr<ST_AHEADPAGE>> m_pages; // guarded by m_mutex
    std::size_t m_nNext = 0;                            // guarded by m_mutex
    std::size_t m_nReader = 0;                          // guarded by m_mutex
    bool m_bEnding = false;                             // guarded by m_mutex
    std::vector<std::thread> m_threads;
};
