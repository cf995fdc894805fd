// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>

#include "net/hostpacing.h"
#include "net/netenvironment.h"

// The pace of a test: no gap between calls, and a first cool-down of a
// second.
inline ST_PACE QuickPaceValues()
{
    ST_PACE pace;
    pace.gap = std::chrono::milliseconds(0);
    pace.jitter = std::chrono::milliseconds(0);
    pace.firstCoolDown = std::chrono::seconds(1);
    return pace;
}

// The data calls and paced pages of a test go at the quick pace; the
// default pace is back when it ends.
class CQuickPace
{
public:
    CQuickPace() { SetHostPace(QuickPaceValues()); }
    ~CQuickPace() { SetHostPace({}); }
    CQuickPace(const CQuickPace&) = delete;
    CQuickPace& operator=(const CQuickPace&) = delete;
};
