// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "download/itemtask.h"

// Reads the items of a download job side by side: threads of its own each
// take the next item in the job's order and read it into a task of its own,
// at most as many items beyond the one the job takes next as there are
// threads. The job takes the tasks in its order, whichever was read first.
class CReadAhead
{
public:
    // Reads the item at a position of the job's order into the task, on the
    // reader thread numbered reader (0 to readers - 1).
    using ReadItem =
        std::function<void(ST_ITEMTASK& task, std::size_t position, std::size_t reader)>;
    // True once the job was stopped: no further item is started.
    using Stopped = std::function<bool()>;

    // Reads the items at positions first to count - 1 on up to readers
    // threads; blank: how each task starts (its folders and log file).
    CReadAhead(int readers, std::size_t first, std::size_t count, ST_ITEMTASK blank, ReadItem read,
               Stopped stopped);
    // Ends the reading: starts no further item and waits for the items under
    // way.
    ~CReadAhead();
    CReadAhead(const CReadAhead&) = delete;
    CReadAhead& operator=(const CReadAhead&) = delete;

    // Waits until the item at position (the one after the last taken) is
    // read and hands over its task; empty when it was never started (the
    // job was stopped, or no thread could be started).
    std::optional<ST_ITEMTASK> Take(std::size_t position);
    // Ends the reading as the destructor does, and hands over the tasks read
    // and never taken (the folders they made).
    std::vector<ST_ITEMTASK> End();

private:
    void ReadItems(std::size_t reader);
    // An item is left to start, and the job is near enough to it; with
    // m_mutex held.
    bool MayStart() const { return m_nNext < m_nCount && m_nNext < m_nTaken + m_nReaders; }

    const std::size_t m_nCount;
    const std::size_t m_nReaders;
    const ST_ITEMTASK m_blank;
    const ReadItem m_readItem;
    const Stopped m_stopped;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    // All guarded by m_mutex.
    std::size_t m_nNext;  // the next item to start
    std::size_t m_nTaken; // the next item the job takes
    bool m_bStopped = false;
    bool m_bEnding = false;
    std::map<std::size_t, ST_ITEMTASK> m_done; // read, not yet taken
    std::vector<std::thread> m_threads;
};
