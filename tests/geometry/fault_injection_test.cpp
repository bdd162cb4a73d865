// The fault layer itself, and the parallel layer under it: allocations and
// thread starts fail where a test asks, the replacement pthread_create is the
// one every thread goes through (also under AddressSanitizer, which has its
// own), and passes of the parallel layer survive a thread-start fault.
#include "geometry/QxParallelFor.h"
#include "geometry/QxParallelTeam.h"
#include "geometry/QxThreadPool.h"
#include "tests/support/fault_exemption.h"
#include "tests/support/fault_injection.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <new>
#include <numeric>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {

using fault_injection::AllocationFault;
using fault_injection::ThreadStartFault;

// The allocation functions are called by name: an optimiser may leave out
// the allocation of a new-expression whose object it can see through.
TEST(FaultInjectionTest, AllocationsFailFromTheChosenCountOn) {
    AllocationFault fault({3, 0, 0});
    void* first = ::operator new(sizeof(int));
    void* second = ::operator new(sizeof(int));
    EXPECT_THROW(::operator delete(::operator new(sizeof(int))), std::bad_alloc);
    EXPECT_THROW(::operator delete(::operator new(sizeof(int))), std::bad_alloc);
    EXPECT_EQ(::operator new(sizeof(int), std::nothrow), nullptr);
    EXPECT_EQ(fault.refused(), 3u);
    EXPECT_NE(first, second);
    ::operator delete(first);
    ::operator delete(second);
}

TEST(FaultInjectionTest, ARunOfFailuresEndsWhereAsked) {
    AllocationFault fault({2, 0, 2});
    void* first = ::operator new(sizeof(int));
    EXPECT_THROW(::operator delete(::operator new(sizeof(int))), std::bad_alloc);
    EXPECT_THROW(::operator delete(::operator new(sizeof(int))), std::bad_alloc);
    void* fourth = ::operator new(sizeof(int));
    EXPECT_EQ(fault.refused(), 2u);
    EXPECT_NE(first, fourth);
    ::operator delete(first);
    ::operator delete(fourth);
}

TEST(FaultInjectionTest, AllocationsFailAboveTheChosenSize) {
    AllocationFault fault({0, 1000, 0});
    std::vector<char> small(1000);
    EXPECT_THROW(std::vector<char>(1001), std::bad_alloc);
    EXPECT_EQ(fault.refused(), 1u);
    EXPECT_EQ(small.size(), 1000u);
}

TEST(FaultInjectionTest, DisarmedAtTheEndOfItsScope) {
    { AllocationFault fault({1, 0, 0}); }
    EXPECT_NO_THROW((void)std::make_unique<int>(1));
    {
        ThreadStartFault fault;
    }
    std::thread thread([] {});
    thread.join();
}

TEST(FaultInjectionTest, StdThreadFailsWithTheKernelsErrorWhenArmed) {
    const std::uint64_t before = fault_injection::threadStartsSeen();
    ThreadStartFault fault(1);
    try {
        std::thread thread([] {});
        thread.join();
        FAIL() << "the thread started";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code(), std::errc::resource_unavailable_try_again);
    }
    EXPECT_EQ(fault.refused(), 1u);
    EXPECT_GT(fault_injection::threadStartsSeen(), before);
}

TEST(FaultInjectionTest, ThreadStartsFailFromTheChosenOneOn) {
    ThreadStartFault fault(2);
    std::thread first([] {});
    first.join();
    EXPECT_THROW(std::thread([] {}).join(), std::system_error);
    EXPECT_EQ(fault.counted(), 2u);
}

TEST(FaultInjectionTest, SweepPointsStartAtOneAndEndAtTheTotal) {
    const std::vector<std::uint64_t> points = fault_injection::sweepPoints(5000, 30);
    ASSERT_FALSE(points.empty());
    EXPECT_EQ(points.front(), 1u);
    EXPECT_EQ(points.back(), 5000u);
    EXPECT_LE(points.size(), 30u);
    EXPECT_TRUE(std::is_sorted(points.begin(), points.end()));
    EXPECT_EQ(fault_injection::sweepPoints(3), (std::vector<std::uint64_t>{1, 2, 3}));
}

TEST(FaultInjectionTest, SmallRunsAreSweptAtEveryPointOnceAndPersistently) {
    const std::vector<fault_injection::SweepFault> small = fault_injection::sweepFaults(3);
    ASSERT_EQ(small.size(), 6u);
    for (std::uint64_t i = 0; i < 3; ++i) {
        EXPECT_EQ(small[i].point, i + 1);
        EXPECT_FALSE(small[i].persistent);
        EXPECT_EQ(small[3 + i].point, i + 1);
        EXPECT_TRUE(small[3 + i].persistent);
    }
    // Sampled past the limit, the last point taken persistently too.
    const std::vector<fault_injection::SweepFault> large = fault_injection::sweepFaults(5000, {1000, 20, 8});
    EXPECT_LE(large.size(), 28u);
    EXPECT_EQ(large.back().point, 5000u);
    EXPECT_TRUE(large.back().persistent);
    EXPECT_EQ(large.back().describe(5000), "allocation 5000 of 5000, persistent");
}

TEST(FaultInjectionTest, APersistentFaultRefusesEveryLaterAllocation) {
    const fault_injection::SweepFault once{2, false};
    const fault_injection::SweepFault persistent{2, true};
    for (const auto& [fault, refusedAfter] : {std::pair{once, 1u}, std::pair{persistent, 4u}}) {
        AllocationFault refusing(fault.plan());
        void* first = ::operator new(sizeof(int));
        for (int i = 0; i < 4; ++i) {
            void* p = ::operator new(sizeof(int), std::nothrow);
            ::operator delete(p);
        }
        EXPECT_EQ(refusing.refused(), refusedAfter);
        ::operator delete(first);
    }
}

TEST(FaultInjectionTest, AnExemptThreadIsNeitherCountedNorRefused) {
    AllocationFault refusing({1, 0, 0});
    {
        const fault_injection::Exempt recording;
        std::vector<int> kept(100);
        EXPECT_EQ(kept.size(), 100u);
    }
    EXPECT_EQ(refusing.counted(), 0u);
    EXPECT_EQ(::operator new(sizeof(int), std::nothrow), nullptr);
    EXPECT_EQ(refusing.refused(), 1u);
}

// A fault limited to the thread that armed it: another thread allocates as
// if unfaulted and is not counted; the arming thread is refused as ever. The
// other thread is started before the fault and allocates while it is armed.
TEST(FaultInjectionTest, AFaultOfTheCallingThreadLeavesOtherThreadsAlone) {
    for (const bool callingThreadOnly : {true, false}) {
        std::atomic<int> step{0};
        void* elsewhere = &step;
        std::thread other([&] {
            while (step.load() != 1)
                std::this_thread::yield();
            elsewhere = ::operator new(sizeof(int), std::nothrow);
            step.store(2);
        });
        {
            AllocationFault refusing({1, 0, 0, callingThreadOnly});
            step.store(1);
            while (step.load() != 2)
                std::this_thread::yield();
            EXPECT_EQ(refusing.counted(), callingThreadOnly ? 0u : 1u);
            EXPECT_EQ(::operator new(sizeof(int), std::nothrow), nullptr);
            EXPECT_EQ(refusing.refused(), callingThreadOnly ? 1u : 2u);
        }
        other.join();
        if (callingThreadOnly) {
            EXPECT_NE(elsewhere, nullptr);
            ::operator delete(elsewhere);
        } else {
            EXPECT_EQ(elsewhere, nullptr);
        }
    }
    // Counting the calling thread only.
    std::vector<int>* kept = nullptr;
    EXPECT_EQ(fault_injection::allocationsOnThisThreadOf([&] { kept = new std::vector<int>(3); }),
              2u);
    delete kept;
}

// The parallel layer started its team before the fault: its passes start no
// thread, so they run whole under it, with the result they have without.
TEST(ParallelLayerUnderFaultsTest, PassesRunWholeWhenNoThreadCanStart) {
    std::vector<int> values(20000);
    std::iota(values.begin(), values.end(), 0);
    const auto pass = [&] {
        std::vector<std::int64_t> out(values.size());
        QxParallelFor::each(values.size(), true, [&](std::size_t i) { out[i] = values[i] * 3; });
        std::int64_t sum = QxParallelFor::countOnTeam(QxParallelFor::team(true), values.size(),
                                                      [&](std::size_t i) { return out[i]; });
        std::atomic<int> tasks{0};
        QxParallelFor::TaskGroup group;
        for (int t = 0; t < 16; ++t)
            group.run([&] { tasks.fetch_add(1); });
        group.wait();
        return sum + tasks.load();
    };
    const std::int64_t expected = pass();
    ThreadStartFault fault(1);
    EXPECT_EQ(pass(), expected);
}

// An exception on a worker (here: no memory) comes to the thread that
// started the pass, the same exception, and the layer works afterwards.
TEST(ParallelLayerUnderFaultsTest, AWorkersBadAllocReachesTheCaller) {
    QxParallelTeam::ScopedLimit limit(4);
    std::vector<std::vector<int>> blocks(64);
    {
        AllocationFault fault({0, 1 << 20, 0});
        EXPECT_THROW(QxParallelFor::each(blocks.size(), true,
                                         [&](std::size_t i) {
                                             blocks[i].resize(i == 37 ? (1 << 20) : 16);
                                         }),
                     std::bad_alloc);
    }
    QxParallelFor::each(blocks.size(), true, [&](std::size_t i) { blocks[i].assign(8, 1); });
    EXPECT_EQ(blocks[37].size(), 8u);
}

// The readers' pool without threads runs its jobs on the calling thread.
TEST(ParallelLayerUnderFaultsTest, ThreadPoolRunsOnTheCallerWhenNoThreadStarts) {
    struct Add : QxThreadJob {
        std::atomic<int>* total;
        explicit Add(std::atomic<int>* t) : total(t) {}
        void run() override { total->fetch_add(1); }
    };
    std::atomic<int> total{0};
    ThreadStartFault fault(1);
    {
        QxThreadPool pool(4, 2);
        EXPECT_EQ(pool.getThreadCount(), 0u);
        for (int i = 0; i < 9; ++i)
            pool.addJob(std::make_unique<Add>(&total));
        pool.wait();
    }
    EXPECT_EQ(total.load(), 9);
}

// A process whose threads cannot start from the beginning: the layer checks
// before it starts its team and runs every pass on the calling thread, and
// the program goes on to its end.
TEST(ParallelLayerUnderFaultsTest, ATeamThatCannotStartRunsOnTheCallingThread) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ThreadStartFault fault(1, ThreadStartFault::BeforeTeam{});
            const int team = QxParallelTeam::size();
            std::vector<int> out(5000);
            QxParallelFor::each(out.size(), true, [&](std::size_t i) { out[i] = static_cast<int>(i); });
            std::_Exit(team == 1 && out[4999] == 4999 ? 7 : 1);
        },
        ::testing::ExitedWithCode(7), "");
}

} // namespace
