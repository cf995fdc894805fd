// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>

#include <QString>

// The pace the user chooses for the calls to the sites' hosts: at least a
// gap between two calls to a host, plus as much again at most, chosen at
// random.
enum class DataPace
{
    Slow,   // 6 s
    Normal, // 3 s
    Fast,   // 1.5 s, the only pace before the choice was offered
};

// The gap of a pace in ms; its random part is as long.
int DataPaceGapMs(DataPace pace);

// The pace of a gap and a random part, when they are those of one.
std::optional<DataPace> DataPaceOf(int nGapMs, int nJitterMs);

// The pace a name stands for: "slow", "normal" or "fast", in any case;
// empty for any other name.
std::optional<DataPace> DataPaceNamed(QStringView name);
