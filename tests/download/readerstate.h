// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

#include "core/vantrelcore.h"
#include "download/itemtask.h"

// Where a reader left an item, as one value the tests' tables name: the job
// stopped (DOWN_STOP), the item closed by its done record (kItemClosed), or
// still running (JOB_RUNNING).
constexpr std::uint8_t kItemClosed = 2;

inline std::uint8_t ReaderState(const CVantrelCore& core, const ST_ITEMTASK& task)
{
    if (core.m_nDownState == DOWN_STOP)
        return DOWN_STOP;
    return task.bClosed ? kItemClosed : core.m_nDownState.load();
}
