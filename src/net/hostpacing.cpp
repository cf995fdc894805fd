// SPDX-License-Identifier: GPL-3.0-or-later

#include "net/hostpacing.h"

#include <algorithm>

#include "net/stopsignal.h"

namespace
{

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using std::chrono::seconds;

// How often a wait looks at the stop signals (they wake only their own
// waiters).
constexpr milliseconds kLookAgain{100};

bool Raised(const CStopSignal* signal)
{
    return signal != nullptr && signal->IsRaised();
}

} // namespace

CHostPacing::CHostPacing(ST_PACE pace) : m_pace(pace), m_random(std::random_device{}()) {}

CHostPacing::CTurn::~CTurn()
{
    if (m_pPacing != nullptr)
        m_pPacing->EndTurn(m_strHost);
}

CHostPacing::CTurn::CTurn(CTurn&& other) noexcept
    : m_pPacing(std::exchange(other.m_pPacing, nullptr)), m_strHost(std::move(other.m_strHost))
{
}

std::optional<CHostPacing::CTurn>
CHostPacing::WaitForTurn(const QString& host, const CStopSignal* pCancel, const CStopSignal* pStop,
                         const std::function<void(int)>& onWaiting)
{
    std::unique_lock lock(m_mutex);
    int told = -1;
    for (;;)
    {
        if (Raised(pCancel) || Raised(pStop))
            return std::nullopt;
        ST_HOST& state = m_hosts[host];
        const auto now = Clock::now();
        if (!state.bBusy && now >= state.nextStart)
        {
            state.bBusy = true;
            return CTurn(*this, host);
        }
        // Only a cool-down is long enough to be worth telling.
        const auto left = state.nextStart - now;
        if (!state.bBusy && left > GapOf(state) + m_pace.jitter && onWaiting)
        {
            const int secondsLeft = static_cast<int>(std::chrono::ceil<seconds>(left).count());
            if (secondsLeft != told)
            {
                told = secondsLeft;
                lock.unlock();
                onWaiting(secondsLeft);
                lock.lock();
                continue;
            }
        }
        const auto wait =
            state.bBusy ? Clock::duration(kLookAgain) : std::min<Clock::duration>(left, kLookAgain);
        m_changed.wait_for(lock, wait);
    }
}

void CHostPacing::EndTurn(const QString& host)
{
    {
        std::lock_guard lock(m_mutex);
        ST_HOST& state = m_hosts[host];
        state.bBusy = false;
        state.slowdown.CallEnded();
        WaitTheGap(state);
    }
    m_changed.notify_all();
}

std::optional<seconds> CHostPacing::CoolDown(const QString& host, seconds retryAfter)
{
    std::lock_guard lock(m_mutex);
    ST_HOST& state = m_hosts[host];
    if (state.cooledInARow >= m_pace.longestCooling)
    {
        state.lastCoolDown = seconds(0);
        state.cooledInARow = seconds(0);
        return std::nullopt;
    }
    seconds wait = state.lastCoolDown.count() == 0 ? m_pace.firstCoolDown : state.lastCoolDown * 2;
    wait = std::min(std::max(wait, retryAfter), m_pace.longestCoolDown);
    state.lastCoolDown = wait;
    state.cooledInARow += wait;
    state.nextStart = std::max(state.nextStart, Clock::now() + wait);
    return wait;
}

void CHostPacing::Calm(const QString& host)
{
    std::lock_guard lock(m_mutex);
    ST_HOST& state = m_hosts[host];
    state.lastCoolDown = seconds(0);
    state.cooledInARow = seconds(0);
}

void CHostPacing::MetCheck(const QString& host)
{
    std::lock_guard lock(m_mutex);
    ST_HOST& state = m_hosts[host];
    const milliseconds before = GapOf(state);
    state.slowdown.MetCheck();
    if (GapOf(state) == before)
        return;
    // The call that met the check may have ended its turn at the earlier gap.
    WaitTheGap(state);
    m_slowerGap = GapOf(state);
}

milliseconds CHostPacing::GapOf(const QString& host) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_hosts.find(host);
    return found == m_hosts.end() ? m_pace.gap : GapOf(found->second);
}

milliseconds CHostPacing::GapOf(const ST_HOST& state) const
{
    return m_pace.gap * state.slowdown.Times();
}

void CHostPacing::WaitTheGap(ST_HOST& state)
{
    std::uniform_int_distribution<long long> jitter(0, m_pace.jitter.count());
    state.nextStart =
        std::max(state.nextStart, Clock::now() + GapOf(state) + milliseconds(jitter(m_random)));
}

std::optional<milliseconds> CHostPacing::TakeSlowerGap()
{
    std::lock_guard lock(m_mutex);
    return std::exchange(m_slowerGap, std::nullopt);
}

ST_PACE CHostPacing::Pace() const
{
    std::lock_guard lock(m_mutex);
    return m_pace;
}

void CHostPacing::SetGaps(milliseconds gap, milliseconds jitter)
{
    std::lock_guard lock(m_mutex);
    m_pace.gap = gap;
    m_pace.jitter = jitter;
}
