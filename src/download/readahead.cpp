// SPDX-License-Identifier: GPL-3.0-or-later

#include "download/readahead.h"

#include <algorithm>
#include <system_error>

// Reader threads claim positions under m_mutex, read without it and put finished tasks into
// m_done, from which Take moves them out by position. One condition variable announces finished
// items, a moved window, a stop and the end. Positions must be taken in rising order from first,
// because m_nTaken bounds what the readers may start.
CReadAhead::CReadAhead(int readers, std::size_t first, std::size_t count, ST_ITEMTASK blank,
                       ReadItem read, Stopped stopped)
    : m_nCount(count), m_nReaders(static_cast<std::size_t>(std::max(readers, 1))),
      m_blank(std::move(blank)), m_readItem(std::move(read)), m_stopped(std::move(stopped)),
      m_nNext(first), m_nTaken(first)
{
    for (std::size_t k = 0; k < m_nReaders && first + k < count; ++k)
    {
        try
        {
            m_threads.emplace_back(&CReadAhead::ReadItems, this, k);
        }
        catch (const std::system_error&)
        {
            // Fewer items are read side by side.
            break;
        }
    }
}

CReadAhead::~CReadAhead()
{
    End();
}

std::vector<ST_ITEMTASK> CReadAhead::End()
{
    {
        std::lock_guard lock(m_mutex);
        m_bEnding = true;
    }
    m_changed.notify_all();
    for (std::thread& thread : m_threads)
    {
        // Not joinable any more when the destructor runs after an explicit End.
        if (thread.joinable())
            thread.join();
    }
    std::vector<ST_ITEMTASK> left;
    std::lock_guard lock(m_mutex);
    for (auto& [position, task] : m_done)
        left.push_back(std::move(task));
    m_done.clear();
    return left;
}

std::optional<ST_ITEMTASK> CReadAhead::Take(std::size_t position)
{
    std::unique_lock lock(m_mutex);
    m_nTaken = position;
    m_changed.notify_all();
    m_changed.wait(lock,
                   [this, position] {
                       // Without threads nothing would ever wake this wait. After a stop, an item
                       // already claimed (position below m_nNext) is still waited for; only one
                       // never started gives an empty result.
                       return m_done.contains(position) || m_threads.empty() ||
                              (m_bStopped && m_nNext <= position);
                   });
    const auto found = m_done.find(position);
    if (found == m_done.end())
        return std::nullopt;
    ST_ITEMTASK task = std::move(found->second);
    m_done.erase(found);
    // Moves the window before the job works on the task: with 3 readers, taking position 5 lets
    // position 8 start.
    m_nTaken = position + 1;
    m_changed.notify_all();
    return task;
}

void CReadAhead::ReadItems(std::size_t reader)
{
    std::unique_lock lock(m_mutex);
    for (;;)
    {
        m_changed.wait(lock, [this]
                       { return m_bEnding || m_bStopped || m_nNext >= m_nCount || MayStart(); });
        if (m_bEnding || m_bStopped || m_nNext >= m_nCount)
            return;
        // The callback runs unlocked so that it cannot hold up Take or the other readers, which
        // makes the second check below necessary.
        lock.unlock();
        const bool bStopped = m_stopped();
        lock.lock();
        if (bStopped)
        {
            // Nothing further starts; a Take of an item not started ends at
            // once.
            m_bStopped = true;
            m_changed.notify_all();
            return;
        }
        // Another reader may have taken the item meanwhile.
        if (m_bEnding || m_bStopped || !MayStart())
            continue;
        // Claimed under the lock, so no two readers get the same position.
        const std::size_t position = m_nNext++;
        lock.unlock();
        ST_ITEMTASK task = m_blank;
        m_readItem(task, position, reader);
        lock.lock();
        m_done.emplace(position, std::move(task));
        m_changed.notify_all();
    }
}
