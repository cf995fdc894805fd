// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "net/stopsignal.h"

// Why a download job ended before its last item.
enum class DownStop : std::uint8_t
{
    None,
    User,       // the stop button, a signal, the window's close
    Login,      // a shop wants a login
    Check,      // a shop asks for a check
    Throttled,  // a site kept refusing as too many
    DaemonGone, // the aria2 daemon failed or stopped answering
    Disk,       // a picture could not be written on this machine
    Path,       // a picture's path lay outside the save path
};

// The one owner of a download job's stop. The user's stop and every stop
// the job meets itself go through Stop: the window's state byte shows it,
// the signal every wait of the job watches is raised, and the picture sink
// and the pool start nothing more. The first reason is the job's.
class CDownStop
{
public:
    explicit CDownStop(std::atomic<std::uint8_t>& state) : m_state(state) {}
    CDownStop(const CDownStop&) = delete;
    CDownStop& operator=(const CDownStop&) = delete;

    // False when the job was stopped already (the first reason stays).
    bool Stop(DownStop reason);
    bool IsStopped() const { return m_signal.IsRaised(); }
    DownStop Reason() const { return m_reason; }
    // The signal the job's page fetches, data calls and waits watch.
    const CStopSignal* Signal() const { return &m_signal; }
    // Has stopper run at the stop, or at once when the job was stopped
    // already: how the pool and the daemon hand-off hear of it.
    void OnStop(std::function<void()> stopper);
    // The objects the stoppers reach are about to go.
    void ForgetStoppers();

private:
    std::atomic<std::uint8_t>& m_state;
    CStopSignal m_signal;
    std::atomic<DownStop> m_reason{DownStop::None};
    std::mutex m_mutex;
    std::vector<std::function<void()>> m_stoppers; // guarded by m_mutex
};
