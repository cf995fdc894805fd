#pragma once

#include <chrono>

#include "net/hostpacing.h"
#include "net/netenvironment.h"

// The data calls of a test go without the pauses of the real pace: no gap
// between calls, and a first cool-down of a second. The default pace is
// back when it ends.
class CQuickPace
{
public:
    CQuickPace()
    {
        ST_PACE pace;
        pace.gap = std::chrono::milliseconds(0);
        pace.jitter = std::chrono::milliseconds(0);
        pace.firstCoolDown = std::chrono::seconds(1);
        SetHostPace(pace);
    }
    ~CQuickPace() { SetHostPace({}); }
    CQuickPace(const CQuickPace&) = delete;
    CQuickPace& operator=(const CQuickPace&) = delete;
};
