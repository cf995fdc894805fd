// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

// Wall times of the benchmarks.
using BenchClock = std::chrono::steady_clock;

inline double Seconds(BenchClock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// Sorts its own copy, so the caller's order stays; values must not be empty.
inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    // An even count averages the middle two: 1, 2, 4, 9 gives 3.
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}
