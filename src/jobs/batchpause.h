// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>

#include <QString>

// The pause a batch makes before a shop, on top of the pace of the calls:
// after a shop of the same site, pauseMs plus up to jitterMs at random;
// none before the first shop or after a shop of another site.
std::chrono::milliseconds BatchPause(const QString& previousSite, const QString& site, int pauseMs,
                                     int jitterMs);
