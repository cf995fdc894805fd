// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>
#include <functional>
#include <thread>

// While it lives, SIGINT and SIGTERM ask the run to stop as the stop button
// does, instead of ending the process at once: the handler only notes the
// signal, and a thread of its own calls stop, where the jobs may be reached.
// A second signal of the same kind ends the process as the system would. One
// object at a time.
class CStopOnSignal
{
public:
    explicit CStopOnSignal(std::function<void()> stop);
    ~CStopOnSignal();
    CStopOnSignal(const CStopOnSignal&) = delete;
    CStopOnSignal& operator=(const CStopOnSignal&) = delete;

    // The signal that came (SIGINT or SIGTERM); 0 while none did.
    int Signal() const { return m_nSignal; }

private:
    void Watch();

    std::function<void()> m_stop;
    int m_pipe[2] = {-1, -1};
    std::atomic<int> m_nSignal{0};
    std::thread m_watcher;
};
