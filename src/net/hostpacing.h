// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>

#include <QString>

#include "net/hostslowdown.h"

class CStopSignal;

// How far apart the calls to one site host go.
struct ST_PACE
{
    std::chrono::milliseconds gap{1500};    // at least this long after the last call ended
    std::chrono::milliseconds jitter{1500}; // plus up to this long, chosen at random
    std::chrono::seconds firstCoolDown{60}; // the first wait after the site said "too many"
    std::chrono::seconds longestCoolDown{15 * 60};
    // A host still saying "too many" after cool-downs of this long in all,
    // with no call going through between them, is given up on.
    std::chrono::seconds longestCooling{60 * 60};
};

// The pace of the calls to the sites' hosts, shared by every job of the
// process: one call to a host at a time, a gap after each, and a cool-down
// after the host said it gets too many (60 s, doubling with each time up to
// 15 min, back to the start after a call that went through). After an hour
// of cool-downs in a row the caller gives up. A host that asked the visitor
// to pass a check is called more slowly for a while (CHostSlowdown). Pages
// and data calls pass it through one loop, CallAtPace (pacedcall.h). Hosts
// not paced here (the picture hosts) are never waited for.
class CHostPacing
{
public:
    explicit CHostPacing(ST_PACE pace = {});

    // The turn of one call to a host, held while the call runs.
    class CTurn
    {
    public:
        CTurn(CHostPacing& pacing, QString host) : m_pPacing(&pacing), m_strHost(std::move(host)) {}
        ~CTurn();
        CTurn(CTurn&& other) noexcept;
        CTurn(const CTurn&) = delete;
        CTurn& operator=(const CTurn&) = delete;
        CTurn& operator=(CTurn&&) = delete;

    private:
        CHostPacing* m_pPacing;
        QString m_strHost;
    };

    // Waits for the host's turn. While a cool-down keeps the host waiting,
    // onWaiting is told the whole seconds left, about once a second. Empty
    // when a stop signal was raised meanwhile.
    std::optional<CTurn> WaitForTurn(const QString& host, const CStopSignal* pCancel,
                                     const CStopSignal* pStop,
                                     const std::function<void(int)>& onWaiting = {});

    // The host said it gets too many calls: its next calls wait for the
    // cool-down, or for retryAfter when the answer named a longer one (never
    // more than the longest). Returns the wait; nothing when the cool-downs
    // in a row have reached the longest cooling: the caller gives up, and
    // the host's next call starts from the first cool-down again.
    std::optional<std::chrono::seconds> CoolDown(const QString& host,
                                                 std::chrono::seconds retryAfter = {});
    // A call went through: the next cool-down starts from the first again.
    void Calm(const QString& host);

    // A call to the host met a check: the host's gap doubles, the next call
    // waiting for it, and a gap that grew is kept for TakeSlowerGap.
    void MetCheck(const QString& host);
    // The gap the host's next call waits after the last one, its random part
    // aside.
    std::chrono::milliseconds GapOf(const QString& host) const;
    // The gap a check made slower that nobody has told yet; nothing when the
    // pace has not slowed since it was last taken.
    std::optional<std::chrono::milliseconds> TakeSlowerGap();

    ST_PACE Pace() const;
    // Another gap and random part for the calls from now on; the hosts keep
    // their turns, cool-downs and slowdowns.
    void SetGaps(std::chrono::milliseconds gap, std::chrono::milliseconds jitter);

private:
    struct ST_HOST
    {
        bool bBusy = false;
        std::chrono::steady_clock::time_point nextStart{};
        std::chrono::seconds lastCoolDown{0};
        std::chrono::seconds cooledInARow{0}; // since the last call that went through
        CHostSlowdown slowdown;
    };

    void EndTurn(const QString& host);
    std::chrono::milliseconds GapOf(const ST_HOST& state) const;
    // The host's next call waits at least its gap, plus up to the random
    // part, from now; m_mutex is held.
    void WaitTheGap(ST_HOST& state);

    ST_PACE m_pace; // guarded by m_mutex
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<QString, ST_HOST> m_hosts;                   // guarded by m_mutex
    std::mt19937 m_random;                                // guarded by m_mutex
    std::optional<std::chrono::milliseconds> m_slowerGap; // guarded by m_mutex
};
