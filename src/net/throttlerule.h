// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <cstdint>

#include <QStringView>

// What an answer of a site's host says of the pace it is called at.
struct ST_THROTTLING
{
    bool bTooMany = false; // the site says it gets too many requests
    // The wait the answer names (Retry-After); 0 when it names none.
    std::chrono::seconds retryAfter{0};
};

// HTTP 420 and 429 say "too many" whatever the answer holds.
bool IsTooManyStatus(long nHttpStatus);

// The one rule by which pages and data calls alike hear "too many": a status
// that says so, a 503 that names a wait, or an answer whose own words say so
// (bAnswerSaysTooMany: a data answer of the throttled class). A 503 naming no
// wait is a failure of the server like any other. headerBlock is the
// answer's raw header block; nowMs (ms since the epoch) reads a wait named
// as a date.
ST_THROTTLING JudgeThrottling(long nHttpStatus, QStringView headerBlock, std::int64_t nowMs,
                              bool bAnswerSaysTooMany = false);
