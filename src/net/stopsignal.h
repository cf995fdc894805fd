// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

// A flag that one thread raises and others test or wait for: a wait ends as
// soon as the flag is raised, and an idle wait costs no wake-ups.
class CStopSignal
{
public:
    void Raise()
    {
        {
            std::lock_guard lock(m_mutex);
            m_bRaised = true;
        }
        m_raised.notify_all();
    }
    void Lower()
    {
        std::lock_guard lock(m_mutex);
        m_bRaised = false;
    }
    bool IsRaised() const { return m_bRaised; }
    // Waits until the flag is raised or the time is up; true when raised.
    template <typename Rep, typename Period>
    bool WaitFor(std::chrono::duration<Rep, Period> time) const
    {
        std::unique_lock lock(m_mutex);
        return m_raised.wait_for(lock, time, [this] { return m_bRaised.load(); });
    }

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_raised;
    std::atomic<bool> m_bRaised{false};
};
