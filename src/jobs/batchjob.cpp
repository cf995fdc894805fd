// SPDX-License-Identifier: GPL-3.0-or-later

#include "jobs/batchjob.h"

#include <system_error>

#include "core/vantrelcore.h"

// Runs one batch at a time on its own thread. Start creates the run and its thread under m_mutex,
// Stop reaches that run through m_run, and the thread clears m_bRunning last. The destructor stops
// before it waits, so that the join does not last for the rest of the batch.
CBatchJob::~CBatchJob()
{
    Stop();
    Wait();
}

bool CBatchJob::Start(const QString& file, const QString& savePath, bool bNewOnly,
                      IBatchFront& front, Ended ended)
{
    std::lock_guard lock(m_mutex);
    if (m_bRunning)
        return false;
    // The last batch has called its end: its thread ends at once.
    if (m_thread.joinable())
        m_thread.join();
    m_run = std::make_unique<CBatchRun>(m_core, m_jobs, front);
    m_bRunning = true;
    try
    {
        m_thread = std::thread(
            [this, run = m_run.get(), file, savePath, bNewOnly, ended = std::move(ended)]
            {
                // Switched off for the batch and put back before ended is called, so the callback
                // finds the earlier value.
                const bool bAutoDownload = m_core.m_bAutoDownload.exchange(false);
                m_core.m_bNewOnly = bNewOnly;
                const std::optional<ST_BATCHOUTCOME> outcome = run->RunFile(file, savePath);
                m_core.m_bNewOnly = false;
                m_core.m_bAutoDownload = bAutoDownload;
                ended(outcome);
                m_bRunning = false;
            });
        return true;
    }
    catch (const std::system_error&)
    {
        m_bRunning = false;
        return false;
    }
}

bool CBatchJob::Stop()
{
    std::lock_guard lock(m_mutex);
    if (!m_bRunning || !m_run)
        return false;
    m_run->Stop();
    return true;
}

void CBatchJob::Wait()
{
    // Moved out so that the join happens without m_mutex; otherwise Stop would block until the
    // batch had ended.
    std::thread ended;
    {
        std::lock_guard lock(m_mutex);
        ended = std::move(m_thread);
    }
    if (ended.joinable())
        ended.join();
}
