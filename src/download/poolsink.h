// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "download/downpool.h"
#include "download/picturesink.h"

// The job's own pool as the sink of its pictures, each item stored with the
// pool settings the job took at its start.
class CPoolSink : public IPictureSink
{
public:
    CPoolSink(CDownPool& pool, const ST_POOLSETTINGS& settings) : m_pool(pool), m_settings(settings)
    {
    }

    std::unique_ptr<IQueuedPictures> Queue(const ST_ITEMTASK& task) override;
    void RequestStop() override { m_pool.RequestStop(); }
    bool IsHalted() override { return m_pool.IsHalted(); }
    bool StoresHere() const override { return true; }
    // The pool's queue stays short: a full disk or a stop leaves few items
    // queued behind it.
    int ItemsAhead() const override { return 4; }

private:
    CDownPool& m_pool;
    const ST_POOLSETTINGS m_settings;
};
