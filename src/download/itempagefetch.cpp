// SPDX-License-Identifier: GPL-3.0-or-later

#include "download/itempagefetch.h"

#include "download/downpool.h"
#include "net/urlsource.h"

CItemPageFetch::CItemPageFetch(const CStopSignal* pCancel, const CStopSignal* pStop,
                               CDownPool* pPool, bool bPaced, std::function<void(int)> onCoolDown)
    : m_pCancel(pCancel), m_pStop(pStop), m_pPool(pPool), m_bPaced(bPaced),
      m_onCoolDown(std::move(onCoolDown)), m_client(std::make_unique<CUrlSource>())
{
}

CItemPageFetch::~CItemPageFetch() = default;

// Works on its own copy of request, so signals, pacing or a cool-down callback set by the caller
// are replaced by those given to the constructor.
bool CItemPageFetch::FetchPage(ST_HTTPREQUEST request, CUrlSource& source)
{
    request.pCancel = m_pCancel;
    request.pStop = m_pStop;
    request.bPaced = m_bPaced;
    request.onCoolDown = m_onCoolDown;
    bool bFetched = false;
    if (m_pPool == nullptr)
    {
        bFetched = m_client->Fetch(request, 0);
    }
    else
    {
        // Lives only for this block, so the connection is held for the fetch but not while the
        // answer is passed on.
        const CDownPool::CPageConnection connection(*m_pPool);
        bFetched = m_client->Fetch(request, 0);
    }
    // Runs after a failed fetch too; only the returned value tells the two apart.
    source.TakeAnswer(*m_client);
    return bFetched;
}
