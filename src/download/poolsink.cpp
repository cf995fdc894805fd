// SPDX-License-Identifier: GPL-3.0-or-later

#include "download/poolsink.h"

namespace
{

// Hands an item's task to the pool and returns at once with an object sharing the pool's run; its
// Await later collects the outcome. The pool is held by reference and must outlive it.
class CPoolPictures : public IQueuedPictures
{
public:
    CPoolPictures(CDownPool& pool, std::shared_ptr<ST_POOLRUN> run)
        : m_pool(pool), m_run(std::move(run))
    {
    }

    ST_POOLOUTCOME Await() override
    {
        ST_POOLOUTCOME outcome;
        m_pool.AwaitRun(*m_run, outcome);
        return outcome;
    }

private:
    CDownPool& m_pool;
    std::shared_ptr<ST_POOLRUN> m_run;
};

} // namespace

std::unique_ptr<IQueuedPictures> CPoolSink::Queue(const ST_ITEMTASK& task)
{
    return std::make_unique<CPoolPictures>(m_pool, m_pool.QueueTask(task, m_settings));
}
