// SPDX-License-Identifier: GPL-3.0-or-later

#include "download/downstop.h"

#include "core/jobstates.h"

bool CDownStop::Stop(DownStop reason)
{
    // The stoppers run under the lock, so that none runs once
    // ForgetStoppers has returned and its object is gone.
    std::lock_guard lock(m_mutex);
    if (m_signal.IsRaised())
        return false;
    m_reason = reason;
    m_state = DOWN_STOP;
    m_signal.Raise();
    for (const std::function<void()>& stopper : m_stoppers)
        stopper();
    return true;
}

void CDownStop::OnStop(std::function<void()> stopper)
{
    std::lock_guard lock(m_mutex);
    if (m_signal.IsRaised())
        stopper();
    else
        m_stoppers.push_back(std::move(stopper));
}

void CDownStop::ForgetStoppers()
{
    std::lock_guard lock(m_mutex);
    m_stoppers.clear();
}
