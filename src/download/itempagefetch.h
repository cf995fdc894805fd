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
class CItemPageFetch
{
public:
    // pCancel: the signal every page fetch watches (the program's end).
    // pStop: the job's stop, which ends the fetches and their waits at once.
    // pPool: the pool whose connections the fetches take; without one they
    // take none.
    // bPaced: the pages are fetched at the pace of the sites' hosts (today's
    // mode); a cool-down that holds a fetch is told to onCoolDown.
    CItemPageFetch(const CStopSignal* pCancel, const CStopSignal* pStop, CDownPool* pPool = nullptr,
                   bool bPaced = false, std::function<void(int)> onCoolDown = {});
    ~CItemPageFetch();
    CItemPageFetch(const CItemPageFetch&) = delete;
    CItemPageFetch& operator=(const CItemPageFetch&) = delete;

    const CStopSignal* CancelSignal() const { return m_pCancel; }
    // The stop of the job whose pages these are.
    const CStopSignal* StopSignal() const { return m_pStop; }

    // Fetches a page of an item into source. True when the fetch succeeded.
    bool FetchPage(ST_HTTPREQUEST request, CUrlSource& source);

private:
    const CStopSignal* m_pCancel;
    const CStopSignal* m_pStop;
    CDownPool* m_pPool;
    const bool m_bPaced;
    const std::function<void(int)> m_onCoolDown;
    std::unique_ptr<CUrlSource> m_client;
};
