// SPDX-License-Identifier: GPL-3.0-or-later

#include "net/hostpacing.h"

#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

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

} // namespace
