// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

// Values of the job state bytes.
enum : std::uint8_t
{
    JOB_IDLE = 0,
    JOB_RUNNING = 1,
    LIST_STOP = 2, // m_nListState: stop requested
    DOWN_STOP = 3, // m_nDownState: stop requested
};
