// SPDX-License-Identifier: GPL-3.0-or-later

#include "net/hostpacing.h"

#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "net/hostslowdown.h"
#include "net/stopsignal.h"

namespace
{

using namespace std::chrono_literals;

ST_PACE QuickPace()
{
    ST_PACE pace;
    pace.gap = 0ms;
    pace.jitter = 0ms;
    return pace;
}

// Calls to one host take their turns one after another; another host does
// not wait for them.
TEST(HostPacing, OneCallAtATimeToAHost)
{
    CHostPacing pacing(QuickPace());
    const QString host = QStringLiteral("h5api.m.taobao.com");
    std::optional<CHostPacing::CTurn> first = pacing.WaitForTurn(host, nullptr, nullptr);
    ASSERT_TRUE(first);
    EXPECT_TRUE(pacing.WaitForTurn(QStringLiteral("h5api.m.1688.com"), nullptr, nullptr));

    std::atomic<bool> bSecondHasTurn{false};
    std::thread second(
        [&]
        {
            const auto turn = pacing.WaitForTurn(host, nullptr, nullptr);
            bSecondHasTurn = turn.has_value();
        });
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(bSecondHasTurn);
    first.reset();
    second.join();
    EXPECT_TRUE(bSecondHasTurn);
}

TEST(HostPacing, AStopEndsTheWaitForATurn)
{
    CHostPacing pacing(QuickPace());
    const QString host = QStringLiteral("h5api.m.taobao.com");
    const auto held = pacing.WaitForTurn(host, nullptr, nullptr);
    CStopSignal cancel;
    CStopSignal stop;
    for (CStopSignal* signal : {&cancel, &stop})
    {
        std::thread raiser(
            [signal]
            {
                std::this_thread::sleep_for(100ms);
                signal->Raise();
            });
        EXPECT_FALSE(pacing.WaitForTurn(host, &cancel, &stop));
        raiser.join();
    }
}

// The cool-downs double from the first up to the longest; a longer wait the
// host asked for counts, never beyond the longest; a call that went through
// starts them again from the first.
TEST(HostPacing, CoolDownsDoubleUpToTheLongest)
{
    CHostPacing pacing;
    const QString host = QStringLiteral("h5api.m.taobao.com");
    std::vector<long long> waits;
    for (int i = 0; i < 6; ++i)
        waits.push_back(pacing.CoolDown(host)->count());
    EXPECT_EQ(waits, (std::vector<long long>{60, 120, 240, 480, 900, 900}));
    pacing.Calm(host);
    EXPECT_EQ(pacing.CoolDown(host, 200s)->count(), 200);
    EXPECT_EQ(pacing.CoolDown(host, 5000s)->count(), 900);
    pacing.Calm(host);
    EXPECT_EQ(pacing.CoolDown(host)->count(), 60);
}

// A host that keeps saying "too many" is given up on once its cool-downs in
// a row have lasted an hour: after 60 s, 2, 4, 8 and three times 15 min, at
// the eighth refusal. The next refusal starts the cool-downs anew, and so
// does a call that went through.
TEST(HostPacing, CoolDownsGiveUpAfterAnHourInARow)
{
    CHostPacing pacing;
    const QString host = QStringLiteral("h5api.m.taobao.com");
    std::vector<long long> waits;
    while (const std::optional<std::chrono::seconds> wait = pacing.CoolDown(host))
        waits.push_back(wait->count());
    EXPECT_EQ(waits, (std::vector<long long>{60, 120, 240, 480, 900, 900, 900}));
    EXPECT_EQ(pacing.CoolDown(host), 60s);

    for (int i = 0; i < 6; ++i)
        pacing.CoolDown(host);
    pacing.Calm(host);
    EXPECT_EQ(pacing.CoolDown(host), 60s);
    EXPECT_EQ(pacing.CoolDown(host, 3600s), 900s);
}

// A host's gap after checks and calls without one: each check doubles it up
// to 16 times the set gap, every 50 calls without a check halve it; a check
// starts the count of calls anew.
TEST(HostSlowdown, RisesWithChecksAndFallsAfterCallsWithoutOne)
{
    struct Step
    {
        int checks;
        int calls;
        int times; // after the checks, then the calls
    };
    const struct
    {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"calls alone change nothing", {{0, 120, 1}}},
        {"each check doubles", {{1, 0, 2}, {1, 0, 4}, {1, 0, 8}, {1, 0, 16}}},
        {"16 times at most", {{7, 0, 16}}},
        {"halved after 50 calls", {{1, 49, 2}, {0, 1, 1}}},
        {"halved after every 50", {{4, 50, 8}, {0, 50, 4}, {0, 49, 4}, {0, 1, 2}, {0, 50, 1}}},
        {"back at the set gap, more calls keep it", {{3, 150, 1}, {0, 500, 1}}},
        {"a check starts the count anew", {{2, 49, 4}, {1, 49, 8}, {0, 1, 4}}},
        {"a check at the ceiling starts the count anew", {{5, 49, 16}, {1, 49, 16}, {0, 1, 8}}},
        {"the slowdown comes back after a fall", {{2, 100, 1}, {1, 0, 2}}},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.name);
        CHostSlowdown slowdown;
        for (size_t n = 0; n < entry.steps.size(); ++n)
        {
            const Step& step = entry.steps[n];
            for (int i = 0; i < step.checks; ++i)
                slowdown.MetCheck();
            for (int i = 0; i < step.calls; ++i)
                slowdown.CallEnded();
            EXPECT_EQ(slowdown.Times(), step.times) << "step " << n;
        }
    }
}

// A check that changes the gap says so; one at the ceiling does not.
TEST(HostSlowdown, ACheckTellsWhetherTheGapGrew)
{
    CHostSlowdown slowdown;
    std::vector<bool> grew;
    for (int i = 0; i < 6; ++i)
        grew.push_back(slowdown.MetCheck());
    EXPECT_EQ(grew, (std::vector<bool>{true, true, true, true, false, false}));
}

// The pacing applies a host's slowdown to that host alone, counts its turns
// as its calls, and keeps each slower gap to be told once; a gap and random
// part set later keep the slowdown.
TEST(HostPacing, AChecksSlowdownHoldsForItsHostAndIsToldOnce)
{
    ST_PACE pace = QuickPace();
    pace.gap = 1ms;
    CHostPacing pacing(pace);
    const QString host = QStringLiteral("h5api.m.taobao.com");
    const QString other = QStringLiteral("h5api.m.1688.com");
    EXPECT_FALSE(pacing.TakeSlowerGap());

    pacing.MetCheck(host);
    EXPECT_EQ(pacing.GapOf(host), 2ms);
    EXPECT_EQ(pacing.GapOf(other), 1ms);
    EXPECT_EQ(pacing.TakeSlowerGap(), 2ms);
    EXPECT_FALSE(pacing.TakeSlowerGap());

    for (int i = 0; i < 4; ++i)
        pacing.MetCheck(host);
    EXPECT_EQ(pacing.GapOf(host), 16ms);
    EXPECT_EQ(pacing.TakeSlowerGap(), 16ms);
    pacing.MetCheck(host);
    EXPECT_FALSE(pacing.TakeSlowerGap());

    for (int i = 0; i < CHostSlowdown::kCallsToEase; ++i)
        ASSERT_TRUE(pacing.WaitForTurn(host, nullptr, nullptr));
    EXPECT_EQ(pacing.GapOf(host), 8ms);
    EXPECT_FALSE(pacing.TakeSlowerGap());

    pacing.SetGaps(2ms, 0ms);
    EXPECT_EQ(pacing.GapOf(host), 16ms);
    EXPECT_EQ(pacing.Pace().gap, 2ms);
    EXPECT_EQ(pacing.GapOf(other), 2ms);
}

// Without a gap there is no slower one to tell.
TEST(HostPacing, NoGapNoSlowerGap)
{
    CHostPacing pacing(QuickPace());
    const QString host = QStringLiteral("h5api.m.taobao.com");
    pacing.MetCheck(host);
    EXPECT_EQ(pacing.GapOf(host), 0ms);
    EXPECT_FALSE(pacing.TakeSlowerGap());
}

// The gap of a slowed host is no cool-down: a wait for it is not told as
// one.
TEST(HostPacing, ASlowerGapIsNotToldAsACoolDown)
{
    ST_PACE pace = QuickPace();
    pace.gap = 20ms;
    CHostPacing pacing(pace);
    const QString host = QStringLiteral("h5api.m.taobao.com");
    for (int i = 0; i < 4; ++i)
        pacing.MetCheck(host);
    ASSERT_TRUE(pacing.WaitForTurn(host, nullptr, nullptr));
    std::vector<int> told;
    EXPECT_TRUE(
        pacing.WaitForTurn(host, nullptr, nullptr, [&](int seconds) { told.push_back(seconds); }));
    EXPECT_TRUE(told.empty());
}

} // namespace
