// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// How much slower than the set pace a host is called after the checks it
// asked for: each check doubles the gap, up to 16 times the set one, and
// every 50 calls without a check halve it again.
class CHostSlowdown
{
public:
    static constexpr int kMostTimes = 16;
    static constexpr int kCallsToEase = 50;

    // A check was met: true when the gap grew (not at the ceiling).
    bool MetCheck();
    // A call to the host ended.
    void CallEnded();

    // The set gap is multiplied by this.
    int Times() const { return m_nTimes; }

private:
    int m_nTimes = 1;
    int m_nCallsWithoutCheck = 0;
};
