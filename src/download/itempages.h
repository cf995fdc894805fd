// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <memory>

#include "net/httprequest.h"

class CDownPool;
class CStopSignal;
class CUrlSource;

// How one reader of the download job fetches its items' pages: each fetch
// on one of the job's connections of the pool, through a client of its own
// that keeps the connections the servers left open from one page to the
// next. Every reader of the job has its own; they share the pool.
class CItemPages
{
public:
    // pCancel: the signal every page fetch watches (the program's end).
    // pPool: the pool whose connections the fetches take, and whose stop
    // request ends them at once; without one they take none.
    // bPaced: the pages are fetched at the pace of the sites' hosts (today's
    // mode); a cool-down that holds a fetch is told to onCoolDown.
    CItemPages(const CStopSignal* pCancel, CDownPool* pPool, bool bPaced = false,
               std::function<void(int)> onCoolDown = {});
    ~CItemPages();
    CItemPages(const CItemPages&) = delete;
    CItemPages& operator=(const CItemPages&) = delete;

    const CStopSignal* CancelSignal() const { return m_pCancel; }
    // The stop request of the job whose pages these are; none without a pool.
    const CStopSignal* StopSignal() const;

    // Fetches a page of an item into source. True when the fetch succeeded.
    bool FetchPage(ST_HTTPREQUEST request, CUrlSource& source);

private:
    const CStopSignal* m_pCancel;
    CDownPool* m_pPool;
    const bool m_bPaced;
    const std::function<void(int)> m_onCoolDown;
    std::unique_ptr<CUrlSource> m_client;
};
