// SPDX-License-Identifier: GPL-3.0-or-later

#include "net/hostslowdown.h"

bool CHostSlowdown::MetCheck()
{
    m_nCallsWithoutCheck = 0;
    if (m_nTimes == kMostTimes)
        return false;
    m_nTimes *= 2;
    return true;
}

void CHostSlowdown::CallEnded()
{
    if (m_nTimes == 1 || ++m_nCallsWithoutCheck < kCallsToEase)
        return;
    m_nTimes /= 2;
    m_nCallsWithoutCheck = 0;
}
