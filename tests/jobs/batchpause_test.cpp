// SPDX-License-Identifier: GPL-3.0-or-later

#include "jobs/batchpause.h"

#include <gtest/gtest.h>

namespace
{

using std::chrono::milliseconds;

// A batch pauses only between two shops of the same site, for the pause
// plus a random part no longer than the jitter.
TEST(BatchPause, PausesBetweenTwoShopsOfTheSameSiteOnly)
{
    const struct
    {
        const char* previous;
        const char* site;
        int pauseMs;
        int jitterMs;
        milliseconds least;
        milliseconds most;
    } cases[] = {
        {"", "taobao.com", 20000, 10000, milliseconds(0), milliseconds(0)},
        {"taobao.com", "tmall.com", 20000, 10000, milliseconds(0), milliseconds(0)},
        {"1688.com", "taobao.com", 20000, 10000, milliseconds(0), milliseconds(0)},
        {"taobao.com", "taobao.com", 20000, 10000, milliseconds(20000), milliseconds(30000)},
        {"1688.com", "1688.com", 500, 0, milliseconds(500), milliseconds(500)},
        {"taobao.com", "taobao.com", 0, 0, milliseconds(0), milliseconds(0)},
    };
    for (const auto& c : cases)
    {
        for (int draw = 0; draw < 50; ++draw)
        {
            const milliseconds pause =
                BatchPause(QString::fromUtf8(c.previous), QString::fromUtf8(c.site), c.pauseMs,
                           c.jitterMs);
            EXPECT_GE(pause, c.least) << c.previous << ' ' << c.site;
            EXPECT_LE(pause, c.most) << c.previous << ' ' << c.site;
        }
    }
}

} // namespace
