// SPDX-License-Identifier: GPL-3.0-or-later

#include "jobs/batchpause.h"

#include <QRandomGenerator>

// Only two equal, non-empty sites in a row give a pause.
std::chrono::milliseconds BatchPause(const QString& previousSite, const QString& site, int pauseMs,
                                     int jitterMs)
{
    if (previousSite.isEmpty() || previousSite != site)
        return std::chrono::milliseconds(0);
    // bounded excludes its limit, hence the + 1: a jitterMs of 500 gives 0 to 500.
    const int jitter = jitterMs > 0 ? QRandomGenerator::global()->bounded(jitterMs + 1) : 0;
    return std::chrono::milliseconds(static_cast<long long>(pauseMs) + jitter);
}
