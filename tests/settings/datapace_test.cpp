// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings/datapace.h"

#include <gtest/gtest.h>

namespace
{

// The names the command line takes, the gaps of each pace, and the gaps of
// no pace offered (a file edited by hand, a test's quick pace).
TEST(DataPace, NamesAndGaps)
{
    const struct
    {
        const char16_t* name;
        std::optional<DataPace> pace;
    } names[] = {
        {u"slow", DataPace::Slow},   {u"normal", DataPace::Normal}, {u"fast", DataPace::Fast},
        {u" FAST ", DataPace::Fast}, {u"medium", std::nullopt},     {u"", std::nullopt},
        {u"6", std::nullopt},
    };
    for (const auto& entry : names)
        EXPECT_EQ(DataPaceNamed(QStringView(entry.name)), entry.pace)
            << QString::fromUtf16(entry.name).toStdString();

    const struct
    {
        int gapMs;
        int jitterMs;
        std::optional<DataPace> pace;
    } gaps[] = {
        {6000, 6000, DataPace::Slow}, {3000, 3000, DataPace::Normal}, {1500, 1500, DataPace::Fast},
        {1500, 0, std::nullopt},      {0, 0, std::nullopt},           {3000, 6000, std::nullopt},
    };
    for (const auto& entry : gaps)
        EXPECT_EQ(DataPaceOf(entry.gapMs, entry.jitterMs), entry.pace)
            << entry.gapMs << "/" << entry.jitterMs;
    for (const DataPace pace : {DataPace::Slow, DataPace::Normal, DataPace::Fast})
        EXPECT_EQ(DataPaceOf(DataPaceGapMs(pace), DataPaceGapMs(pace)), pace);
}

} // namespace
