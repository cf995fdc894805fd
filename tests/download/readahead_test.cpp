// SPDX-License-Identifier: GPL-3.0-or-later

#include "download/readahead.h"

#include <atomic>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace
{

// Readers that take their time at random, so that they race for the next
// item: every item is read once, by one reader, never beyond the last, and
// the tasks come out in order, each with what its own reading put in it.
TEST(ReadAhead, EveryItemIsReadOnceAndTakenInOrder)
{
    constexpr std::size_t kItems = 200;
    for (const int readers : {1, 3, 8})
    {
        std::vector<std::atomic<int>> reads(kItems + 8);
        std::atomic<int> readingAtOnce{0};
        std::atomic<int> mostAtOnce{0};
        ST_ITEMTASK blank;
        blank.strFolder = QStringLiteral("/save/");
        CReadAhead reading(
            readers, 5, kItems, blank,
            [&](ST_ITEMTASK& task, std::size_t position, std::size_t reader)
            {
                const int now = ++readingAtOnce;
                int seen = mostAtOnce;
                while (now > seen && !mostAtOnce.compare_exchange_weak(seen, now))
                {
                }
                ++reads[position];
                thread_local std::minstd_rand random(static_cast<unsigned>(reader) + 1);
                std::this_thread::sleep_for(std::chrono::microseconds(random() % 500));
                task.arrUrls.append(QString::number(position));
                --readingAtOnce;
            },
            [] { return false; });
        for (std::size_t position = 5; position < kItems; ++position)
        {
            const std::optional<ST_ITEMTASK> task = reading.Take(position);
            ASSERT_TRUE(task) << position;
            EXPECT_EQ(task->arrUrls, QStringList{QString::number(position)});
            EXPECT_EQ(task->strFolder, QStringLiteral("/save/"));
        }
        EXPECT_TRUE(reading.End().empty());
        for (std::size_t position = 0; position < reads.size(); ++position)
            EXPECT_EQ(reads[position], position >= 5 && position < kItems ? 1 : 0)
                << readers << " readers, item " << position;
        EXPECT_LE(mostAtOnce, readers);
    }
}

// After a stop no item starts: those under way are finished and handed over,
// a later one is never read and its Take ends at once.
TEST(ReadAhead, AStopStartsNoFurtherItem)
{
    std::atomic<bool> stopped{false};
    std::atomic<int> read{0};
    CReadAhead reading(
        4, 0, 100, {},
        [&](ST_ITEMTASK&, std::size_t position, std::size_t)
        {
            ++read;
            if (position == 1)
                stopped = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        },
        [&] { return stopped.load(); });
    EXPECT_TRUE(reading.Take(0));
    EXPECT_TRUE(reading.Take(1));
    std::size_t position = 2;
    while (position < 100 && reading.Take(position))
        ++position;
    EXPECT_LE(position, 4u);
    EXPECT_FALSE(reading.Take(50));
    reading.End();
    EXPECT_EQ(read, static_cast<int>(position));
}

} // namespace
