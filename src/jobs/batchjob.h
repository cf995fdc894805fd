// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "jobs/batchrun.h"

// The window's batch: the batch runs on a thread of its own, which starts the
// core's jobs one at a time and waits for them, so that the window's thread
// never waits for a shop. In a batch the list job never starts the download
// itself: the batch downloads what it listed.
class CBatchJob
{
public:
    using Ended = std::function<void(const std::optional<ST_BATCHOUTCOME>&)>;

    CBatchJob(CVantrelCore& core, CJobControl& jobs) : m_core(core), m_jobs(jobs) {}
    ~CBatchJob();
    CBatchJob(const CBatchJob&) = delete;
    CBatchJob& operator=(const CBatchJob&) = delete;

    // Starts the batch of file into savePath, reading only the new items
    // with bNewOnly; ended gets the outcome (none when the file could not be
    // read) on the batch's thread, and the batch runs until ended has
    // returned, so that what ended hands on comes before the end. False
    // while a batch runs or when its thread could not be created.
    bool Start(const QString& file, const QString& savePath, bool bNewOnly, IBatchFront& front,
               Ended ended);
    // From any thread: stops the batch as its stop does; false when none
    // runs.
    bool Stop();
    bool IsRunning() const { return m_bRunning; }
    // Waits until the batch's thread has ended.
    void Wait();

private:
    CVantrelCore& m_core;
    CJobControl& m_jobs;
    std::mutex m_mutex;
    std::unique_ptr<CBatchRun> m_run; // guarded by m_mutex
    std::atomic<bool> m_bRunning{false};
    std::thread m_thread;
};
