// Loops that start a team only when their work is worth one: every item is
// visited once either way, the shares follow the static schedule, and the
// serial case never enters the OpenMP runtime.
#include "geometry/QxParallelFor.h"

#include <gtest/gtest.h>

#include <omp.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

namespace {

TEST(ParallelFor, EachVisitsEveryItemOnceWithOrWithoutATeam) {
    for (const bool worthTeam : {false, true}) {
        for (const std::int64_t count : {std::int64_t{0}, std::int64_t{1}, std::int64_t{7}, std::int64_t{1000}}) {
            std::vector<std::atomic<int>> visits(static_cast<std::size_t>(count));
            QxParallelFor::each(count, worthTeam, [&](std::int64_t i) {
                visits[static_cast<std::size_t>(i)].fetch_add(1, std::memory_order_relaxed);
            });
            for (std::int64_t i = 0; i < count; ++i)
                EXPECT_EQ(visits[static_cast<std::size_t>(i)].load(), 1)
                    << "item " << i << " of " << count << (worthTeam ? " on a team" : " serially");
        }
    }
}

TEST(ParallelFor, SerialWorkNeverEntersTheRuntime) {
    // A region with a false if-clause would still count as a level.
    int deepest = -1;
    QxParallelFor::each(100, false, [&](int) { deepest = std::max(deepest, omp_get_level()); });
    EXPECT_EQ(deepest, 0);
    int calls = 0;
    QxParallelFor::ranges(100, false, [&](int begin, int end) {
        ++calls;
        EXPECT_EQ(omp_get_level(), 0);
        EXPECT_EQ(begin, 0);
        EXPECT_EQ(end, 100);
    });
    EXPECT_EQ(calls, 1);
    QxParallelFor::ranges(0, false, [&](int, int) { ++calls; });
    EXPECT_EQ(calls, 1) << "an empty range runs no body";
}

TEST(ParallelFor, SharesFollowTheStaticScheduleAndCoverTheRange) {
    struct ShareCase {
        int count;
        int threads;
    };
    const ShareCase cases[] = {{10, 3}, {3, 8}, {0, 4}, {16, 4}, {17, 5}, {1, 1}};
    for (const ShareCase& c : cases) {
        // The runtime's own static shares for the same loop.
        std::vector<int> owner(static_cast<std::size_t>(c.count), -1);
        std::atomic<int> teamRun{1};
#pragma omp parallel for num_threads(c.threads) schedule(static)
        for (int i = 0; i < c.count; ++i) {
            owner[static_cast<std::size_t>(i)] = omp_get_thread_num();
            teamRun.store(omp_get_num_threads(), std::memory_order_relaxed);
        }
        int next = 0;
        for (int t = 0; t < c.threads; ++t) {
            int begin = 0;
            int end = 0;
            QxParallelFor::staticShare(c.count, c.threads, t, begin, end);
            EXPECT_EQ(begin, std::min(next, c.count)) << c.count << " items, thread " << t << " of " << c.threads;
            for (int i = begin; i < end; ++i) {
                if (teamRun.load() == c.threads) {
                    EXPECT_EQ(owner[static_cast<std::size_t>(i)], t) << "item " << i;
                }
            }
            next = std::max(next, end);
        }
        EXPECT_EQ(next, c.count) << c.count << " items on " << c.threads << " threads";
    }
}

TEST(ParallelFor, RangesPartitionTheItemsOnATeam) {
    const int count = 1001;
    std::mutex lock;
    std::vector<std::pair<int, int>> shares;
    QxParallelFor::ranges(count, true, [&](int begin, int end) {
        const std::lock_guard<std::mutex> hold(lock);
        shares.emplace_back(begin, end);
    });
    std::sort(shares.begin(), shares.end());
    int next = 0;
    for (const auto& [begin, end] : shares) {
        EXPECT_EQ(begin, next);
        EXPECT_LT(begin, end);
        next = end;
    }
    EXPECT_EQ(next, count);
}

TEST(ParallelFor, EachOnTeamRunsAGivenTeamOrTheCallingThreadAlone) {
    EXPECT_EQ(QxParallelFor::team(false), 1) << "work not worth a team asks for none";
    EXPECT_GE(QxParallelFor::team(true), 1);
    struct TeamCase {
        int threads;
        int count;
    };
    const TeamCase cases[] = {{0, 9}, {1, 9}, {1, 0}, {3, 10}, {4, 3}, {2, 1000}};
    for (const TeamCase& c : cases) {
        std::vector<int> owner(static_cast<std::size_t>(c.count), -1);
        std::vector<int> order;
        int deepest = -1;
        std::atomic<int> teamRun{1};
        std::mutex lock;
        QxParallelFor::eachOnTeam(c.threads, c.count, [&](int i) {
            owner[static_cast<std::size_t>(i)] = omp_get_thread_num();
            teamRun.store(omp_get_num_threads(), std::memory_order_relaxed);
            const std::lock_guard<std::mutex> hold(lock);
            deepest = std::max(deepest, omp_get_level());
            order.push_back(i);
        });
        ASSERT_EQ(order.size(), static_cast<std::size_t>(c.count)) << c.threads << " threads";
        if (c.threads <= 1) {
            EXPECT_LE(deepest, 0) << "a team of one never enters the runtime";
            for (int i = 0; i < c.count; ++i)
                EXPECT_EQ(order[static_cast<std::size_t>(i)], i)
                    << "serial items in increasing order";
            continue;
        }
        std::sort(order.begin(), order.end());
        for (int i = 0; i < c.count; ++i)
            EXPECT_EQ(order[static_cast<std::size_t>(i)], i) << "every item once";
        if (teamRun.load() != c.threads)
            continue; // the runtime gave fewer threads: shares are its own
        for (int t = 0; t < c.threads; ++t) {
            int begin = 0;
            int end = 0;
            QxParallelFor::staticShare(c.count, c.threads, t, begin, end);
            for (int i = begin; i < end; ++i)
                EXPECT_EQ(owner[static_cast<std::size_t>(i)], t)
                    << "item " << i << " of " << c.count;
        }
    }
}

} // namespace

namespace {

TEST(ParallelFor, CountOnTeamSumsTheSameWithAnyTeam) {
    // Every third item counts 1, every fifth 2: 0..999 gives 334 + 2 * 200.
    const auto weight = [](std::int64_t i) { return (i % 3 == 0 ? 1 : 0) + (i % 5 == 0 ? 2 : 0); };
    for (const int threads : {1, 2, 4}) {
        EXPECT_EQ(QxParallelFor::countOnTeam(threads, std::int64_t{1000}, weight), 334 + 400) << threads << " threads";
        EXPECT_EQ(QxParallelFor::countOnTeam(threads, std::int64_t{0}, weight), 0) << threads << " threads";
    }
    int deepest = -1;
    QxParallelFor::countOnTeam(1, 10, [&](int) {
        deepest = std::max(deepest, omp_get_level());
        return 1;
    });
    EXPECT_EQ(deepest, 0) << "a team of one runs on the calling thread";
}

} // namespace
