// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/stoponsignal.h"

#include <array>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace
{

const std::array<int, 2> kStopSignals = {SIGINT, SIGTERM};

// The pipe end the handler writes to; a lock-free atomic may be read there.
std::atomic<int> g_signalPipe{-1};
static_assert(std::atomic<int>::is_always_lock_free);

std::array<struct sigaction, kStopSignals.size()> g_before{};

// Only async-signal-safe calls: the signal's number goes down the pipe.
void NoteSignal(int signal)
{
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    // A signal that finds the pipe full is lost: the first one is in it.
    if (const int fd = g_signalPipe.load(); fd >= 0 && write(fd, &number, 1) < 0)
    {
    }
    errno = saved;
}

} // namespace

CStopOnSignal::CStopOnSignal(std::function<void()> stop) : m_stop(std::move(stop))
{
    if (pipe2(m_pipe, O_CLOEXEC) != 0)
        return;
    g_signalPipe = m_pipe[1];
    m_watcher = std::thread([this] { Watch(); });
    struct sigaction action = {};
    action.sa_handler = NoteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (std::size_t i = 0; i < kStopSignals.size(); ++i)
        sigaction(kStopSignals[i], &action, &g_before[i]);
}

CStopOnSignal::~CStopOnSignal()
{
    if (m_pipe[1] < 0)
        return;
    for (std::size_t i = 0; i < kStopSignals.size(); ++i)
        sigaction(kStopSignals[i], &g_before[i], nullptr);
    g_signalPipe = -1;
    // A zero byte ends the watcher.
    const unsigned char end = 0;
    while (write(m_pipe[1], &end, 1) < 0 && errno == EINTR)
    {
    }
    m_watcher.join();
    close(m_pipe[0]);
    close(m_pipe[1]);
}

void CStopOnSignal::Watch()
{
    for (;;)
    {
        unsigned char number = 0;
        const ssize_t got = read(m_pipe[0], &number, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0 || number == 0)
            return;
        // The first signal stops the run; a later one has ended the process.
        int none = 0;
        if (m_nSignal.compare_exchange_strong(none, number) && m_stop)
            m_stop();
    }
}
