// SPDX-License-Identifier: GPL-3.0-or-later

#include "net/throttlerule.h"

#include "net/headerblock.h"

// Judges throttling from the status, the named wait and the caller's own finding, any one of which
// can suffice.
bool IsTooManyStatus(long nHttpStatus)
{
    return nHttpStatus == 420 || nHttpStatus == 429;
}

ST_THROTTLING JudgeThrottling(long nHttpStatus, QStringView headerBlock, std::int64_t nowMs,
                              bool bAnswerSaysTooMany)
{
    ST_THROTTLING throttling;
    // Read before the verdict, since a 503 counts only with a wait above zero; returned even when
    // bTooMany stays false.
    throttling.retryAfter = RetryAfter(headerBlock, nowMs);
    throttling.bTooMany = bAnswerSaysTooMany || IsTooManyStatus(nHttpStatus) ||
                          (nHttpStatus == 503 && throttling.retryAfter.count() > 0);
    return throttling;
}
