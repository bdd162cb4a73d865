// The parallel layer's loops, shares and tasks: every item is visited once,
// serial work runs on the calling thread in order, shares cover their range,
// sums are the same on any team, and an exception in any piece reaches the
// thread that started the pass.
#include "geometry/QxParallelFor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace {

TEST(ParallelFor, EachVisitsEveryItemOnceWithOrWithoutATeam) {
    for (const bool worthTeam : {false, true}) {
        for (const std::int64_t count : {std::int64_t{0}, std::int64_t{1}, std::int64_t{7}, std::int64_t{1000}}) {
            // Sized once at construction, because atomics cannot be copied or moved. A count of 0
            // makes it empty, and any call of the body would then index out of range.
            std::vector<std::atomic<int>> visits(static_cast<std::size_t>(count));
            QxParallelFor::each(count, worthTeam, [&](std::int64_t i) {
                // Relaxed order is enough, since just the number of visits matters and it is read
                // after the pass has returned.
                visits[static_cast<std::size_t>(i)].fetch_add(1, std::memory_order_relaxed);
            });
            for (std::int64_t i = 0; i < count; ++i)
                EXPECT_EQ(visits[static_cast<std::size_t>(i)].load(), 1)
                    << "item " << i << " of " << count << (worthTeam ? " on a team" : " serially");
        }
    }
}

TEST(ParallelFor, SerialWorkRunsOnTheCallingThreadInOrder) {
    const std::thread::id caller = std::this_thread::get_id();
    // Filled without a lock, which is valid only because the work is serial.
    std::vector<int> order;
    QxParallelFor::each(100, false, [&](int i) {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        order.push_back(i);
    });
    ASSERT_EQ(order.size(), 100u);
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    int calls = 0;
    QxParallelFor::ranges(100, false, [&](int begin, int end) {
        // Counted so that a serial pass must hand over the whole range in one call rather than in
        // several pieces.
        ++calls;
        EXPECT_EQ(std::this_thread::get_id(), caller);
        EXPECT_EQ(begin, 0);
        EXPECT_EQ(end, 100);
    });
    EXPECT_EQ(calls, 1);
    QxParallelFor::ranges(0, false, [&](int, int) { ++calls; });
    EXPECT_EQ(calls, 1) << "an empty range runs no body";
}

TEST(ParallelFor, SharesAreConsecutiveInPieceOrderAndCoverTheRange) {
    struct ShareCase {
        int count;
        int pieces;
    };
    // Covers even and uneven divisions, an empty range, and more pieces than items: with 3 items
    // in 8 pieces at least five pieces are empty.
    const ShareCase cases[] = {{10, 3}, {3, 8}, {0, 4}, {16, 4}, {17, 5}, {1, 1}, {1000, 7}};
    for (const ShareCase& c : cases) {
        int next = 0;
        for (int t = 0; t < c.pieces; ++t) {
            int begin = 0;
            int end = 0;
            QxParallelFor::staticShare(c.count, c.pieces, t, begin, end);
            // Each piece must begin where the one before it ended. Together with end >= begin and
            // a last end equal to count, this rules out gaps and overlaps.
            EXPECT_EQ(begin, std::min(next, c.count)) << c.count << " items, piece " << t << " of " << c.pieces;
            EXPECT_GE(end, begin);
            next = end;
        }
        EXPECT_EQ(next, c.count) << c.count << " items in " << c.pieces << " pieces";
        // -1 marks an item that no piece has written. Pieces store plain ints without a lock
        // because no two of them share an element.
        std::vector<int> piece(static_cast<std::size_t>(c.count), -1);
        QxParallelFor::shares(c.pieces, c.count, [&](int p, int begin, int end) {
            for (int i = begin; i < end; ++i)
                piece[static_cast<std::size_t>(i)] = p;
        });
        for (int t = 0; t < c.pieces; ++t) {
            int begin = 0;
            int end = 0;
            // The loop must use the same split as staticShare, so that code may work out a piece's
            // range separately and still match it.
            QxParallelFor::staticShare(c.count, c.pieces, t, begin, end);
            for (int i = begin; i < end; ++i)
                EXPECT_EQ(piece[static_cast<std::size_t>(i)], t) << "item " << i << " of " << c.count;
        }
    }
}

TEST(ParallelFor, RangesPartitionTheItemsOnATeam) {
    const int count = 1001;
    std::mutex lock;
    std::vector<std::pair<int, int>> shares;
    QxParallelFor::ranges(count, true, [&](int begin, int end) {
        // Bodies may run at the same time, and emplace_back on a shared vector is not thread-safe.
        const std::lock_guard<std::mutex> hold(lock);
        shares.emplace_back(begin, end);
    });
    // Pieces finish in any order, so they are sorted by their start before being checked as a
    // chain.
    std::sort(shares.begin(), shares.end());
    int next = 0;
    for (const auto& [begin, end] : shares) {
        EXPECT_EQ(begin, next);
        // Strictly less: the body is not called for an empty share.
        EXPECT_LT(begin, end);
        next = end;
    }
    EXPECT_EQ(next, count);
}

TEST(ParallelFor, EachOnTeamVisitsEveryItemOnceOnAnyTeam) {
    EXPECT_EQ(QxParallelFor::team(false), 1) << "work not worth a team asks for none";
    EXPECT_GE(QxParallelFor::team(true), 1);
    const QxParallelTeam::ScopedLimit limit(4);
    // Includes a request for 0 threads, one above the limit of 4, and, with the small counts, more
    // threads than items.
    for (const int threads : {0, 1, 2, 3, 4, 9}) {
        for (const int count : {0, 1, 3, 10, 1000}) {
            std::vector<std::atomic<int>> visits(static_cast<std::size_t>(count));
            QxParallelFor::eachOnTeam(threads, count, [&](int i) {
                visits[static_cast<std::size_t>(i)].fetch_add(1, std::memory_order_relaxed);
            });
            for (int i = 0; i < count; ++i)
                EXPECT_EQ(visits[static_cast<std::size_t>(i)].load(), 1) << threads << " threads, item " << i;
        }
    }
}

TEST(ParallelFor, AnExceptionInAnyPieceReachesTheCaller) {
    const QxParallelTeam::ScopedLimit limit(4);
    const auto throwsAt = [](int failing) {
        // Captures failing by value, because the inner lambda outlives the parameter it is made
        // from.
        return [failing](int i) {
            if (i == failing)
                throw std::bad_alloc();
        };
    };
    // The first, a middle and the last item, so the throw comes from different parts of the range.
    for (const int failing : {0, 500, 999}) {
        EXPECT_THROW(QxParallelFor::eachOnTeam(4, 1000, throwsAt(failing)), std::bad_alloc) << failing;
        // With a single thread the exception must come out with the same type as from a team.
        EXPECT_THROW(QxParallelFor::eachOnTeam(1, 1000, throwsAt(failing)), std::bad_alloc) << failing;
        EXPECT_THROW(QxParallelFor::shares(4, 1000, [&](int, int begin, int end) {
                         for (int i = begin; i < end; ++i)
                             throwsAt(failing)(i);
                     }),
                     std::bad_alloc)
            << failing;
        EXPECT_THROW(QxParallelFor::countOnTeam(4, 1000,
                                                [&](int i) {
                                                    throwsAt(failing)(i);
                                                    // The body has to return a number for the sum,
                                                    // though the pass ends by throwing.
                                                    return 1;
                                                }),
                     std::bad_alloc)
            << failing;
    }
    // The first function succeeds, so the exception of the second alone has to be passed on.
    EXPECT_THROW(QxParallelFor::invoke(true, [] {}, [] { throw std::runtime_error("second"); }), std::runtime_error);
    QxParallelFor::TaskGroup group;
    group.run([] {});
    // run stands outside the expectation: the group must hold the exception until wait, even if
    // the task has already run.
    group.run([] { throw std::length_error("task"); });
    EXPECT_THROW(group.wait(), std::length_error);
}

TEST(ParallelFor, TasksRunEveryFunctionAndNest) {
    // With a limit of one, an outer task waiting for its inner group must still let those tasks
    // run, or the test would hang.
    for (const int threads : {1, 4}) {
        const QxParallelTeam::ScopedLimit limit(threads);
        std::atomic<int> runs{0};
        {
            QxParallelFor::TaskGroup outer;
            for (int k = 0; k < 8; ++k)
                outer.run([&] {
                    QxParallelFor::TaskGroup inner;
                    for (int j = 0; j < 8; ++j)
                        inner.run([&] { runs.fetch_add(1); });
                    // The inner group is a local of the outer task, so its tasks are finished
                    // before it goes out of scope.
                    inner.wait();
                });
            outer.wait();
        }
        // Eight outer tasks with eight inner ones each, 8 * 8 = 64.
        EXPECT_EQ(runs.load(), 64) << threads << " threads";
        // Checked only for one thread: on a team the two functions could run together and race on
        // the plain int. In order, 0 becomes 1 and then 1 * 10 + 2 = 12; the reverse would give
        // 21.
        if (threads == 1) {
            int order = 0;
            QxParallelFor::invoke(true, [&] { order = order * 10 + 1; }, [&] { order = order * 10 + 2; });
            EXPECT_EQ(order, 12) << "one after another in the order given";
        }
    }
}

TEST(ParallelFor, CountOnTeamSumsTheSameWithAnyTeam) {
    // Every third item counts 1, every fifth 2: 0..999 gives 334 + 2 * 200.
    const auto weight = [](std::int64_t i) { return (i % 3 == 0 ? 1 : 0) + (i % 5 == 0 ? 2 : 0); };
    for (const int threads : {1, 2, 4}) {
        // Items divisible by both 3 and 5, such as 0 and 15, add 3, so the two sums simply add up
        // to 734.
        EXPECT_EQ(QxParallelFor::countOnTeam(threads, std::int64_t{1000}, weight), 334 + 400) << threads << " threads";
        EXPECT_EQ(QxParallelFor::countOnTeam(threads, std::int64_t{0}, weight), 0) << threads << " threads";
    }
    const std::thread::id caller = std::this_thread::get_id();
    // The sum is not used; the call is there to check which thread runs the body.
    QxParallelFor::countOnTeam(1, 10, [&](int) {
        EXPECT_EQ(std::this_thread::get_id(), caller) << "a team of one runs on the calling thread";
        return 1;
    });
}

} // namespace
