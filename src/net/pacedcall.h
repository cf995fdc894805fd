// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>

#include <QString>

#include "net/throttlerule.h"

class CHostPacing;
class CStopSignal;

// What one attempt's answer tells the pace of its host.
struct ST_PACEDANSWER
{
    ST_THROTTLING throttling;
    // The host answered without refusing: its cool-downs start from the first
    // again.
    bool bWentThrough = false;
};

// How a paced call ended.
enum class PacedEnd
{
    Answered, // the last attempt's answer stands
    Stopped,  // a stop signal ended a wait
    GivenUp,  // the host kept saying too many through the longest cooling
};

// The one loop every page and data call of a site's host goes through: it
// waits for the host's turn, makes the attempt in it, and where the answer
// says the site gets too many, cools the host down and makes the attempt
// again. The turn is held while the attempt runs and no longer. onWaiting is
// told the whole seconds left of a cool-down, about once a second; a raised
// pCancel or pStop ends a wait at once.
PacedEnd CallAtPace(CHostPacing& pacing, const QString& host, const CStopSignal* pCancel,
                    const CStopSignal* pStop, const std::function<void(int)>& onWaiting,
                    const std::function<ST_PACEDANSWER()>& attempt);
