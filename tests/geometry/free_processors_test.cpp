// The team a pass takes on cores other programs keep busy: the reading of
// the kernel's per-processor times, the processors it leaves free, and the
// rule that keeps a fixed team fixed.
#include "geometry/QxFreeProcessors.h"
#include "geometry/QxParallelFor.h"
#include "geometry/QxParallelTeam.h"
#include "geometry/QxParallelWork.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <cstdint>
#include <cstdio>
#include <string_view>
#include <string>
#include <vector>

namespace {

cpu_set_t maskOf(std::initializer_list<int> processors) {
    cpu_set_t mask;
    CPU_ZERO(&mask);
    for (const int p : processors)
        CPU_SET(static_cast<unsigned>(p), &mask);
    return mask;
}

// A /proc/stat of four processors as a kernel writes it (user nice system
// idle iowait irq softirq steal guest guest_nice), then the lines after.
const char* const kProcStat =
    "cpu  4000 500 1000 9000 70 0 30 5 0 0\n"
    "cpu0 1000 100 200 3000 10 0 10 1 0 0\n"
    "cpu1 2000 200 300 1000 20 0 5 2 0 0\n"
    "cpu2 500 100 250 2500 30 0 10 1 0 0\n"
    "cpu3 500 100 250 2500 10 7 5 1 40 0\n"
    "intr 123456 1 2 3\n"
    "cpu9 1 1 1 1 1 1 1 1 0 0\n" // not a processor line's place: not read
    "ctxt 987654\n";

TEST(FreeProcessors, CountsTheBusyTicksOfTheMasksProcessorsOnly) {
    struct Case {
        cpu_set_t mask;
        std::int64_t busy;
    };
    const Case cases[] = {
        {maskOf({0}), 1000 + 100 + 200 + 0 + 10 + 1},
        {maskOf({1, 2}), (2000 + 200 + 300 + 5 + 2) + (500 + 100 + 250 + 10 + 1)},
        {maskOf({3}), 500 + 100 + 250 + 7 + 5 + 1}, // guest time is in user already
        {maskOf({0, 1, 2, 3}), 1311 + 2507 + 861 + 863},
    };
    for (const Case& c : cases) {
        const std::optional<std::int64_t> busy = QxFreeProcessors::busyTicks(kProcStat, c.mask);
        ASSERT_TRUE(busy.has_value());
        EXPECT_EQ(*busy, c.busy);
    }
    EXPECT_FALSE(QxFreeProcessors::busyTicks(kProcStat, maskOf({9})).has_value())
        << "only the processor lines at the top count";
    EXPECT_FALSE(QxFreeProcessors::busyTicks("", maskOf({0})).has_value());
    EXPECT_FALSE(QxFreeProcessors::busyTicks("intr 1 2 3\n", maskOf({0})).has_value());
    const std::optional<std::int64_t> short_ = QxFreeProcessors::busyTicks("cpu0 10 20 30 40\n", maskOf({0}));
    ASSERT_TRUE(short_.has_value()) << "an older kernel's four fields";
    EXPECT_EQ(*short_, 60);
}

TEST(FreeProcessors, OthersBusyIsTheMasksTimeLessTheProcesssOwn) {
    constexpr std::int64_t kSecond = 1'000'000'000;
    // Five processors busy for a second (500 ticks at 100 a second), the
    // process itself one of them: four are other programs'.
    EXPECT_DOUBLE_EQ(QxFreeProcessors::othersBusy(500, 100, kSecond, 0, kSecond), 4.0);
    EXPECT_DOUBLE_EQ(QxFreeProcessors::othersBusy(50, 100, 0, 0, kSecond / 10), 5.0) << "over a tenth of a second";
    EXPECT_DOUBLE_EQ(QxFreeProcessors::othersBusy(100, 100, 2 * kSecond, 0, kSecond), 0.0)
        << "the process's own time, counted late by the ticks, is never less than nothing";
    EXPECT_DOUBLE_EQ(QxFreeProcessors::othersBusy(100, 100, 0, 0, 0), 0.0) << "no while: no reading";
}

TEST(FreeProcessors, OthersBusyCountsTheTimeTheProcesssThreadsWaitedForACore) {
    constexpr std::int64_t kSecond = 1'000'000'000;
    // One spinning process on each of five processors. The pass's one
    // thread shares a core: it ran half the second and waited the other
    // half, while the spinner beside it got half a core. Without the wait
    // the reading would be 4.5 processors, as if half a one were free.
    EXPECT_DOUBLE_EQ(QxFreeProcessors::othersBusy(500, 100, kSecond / 2, kSecond / 2, kSecond), 5.0);
    // A team of five beside the same spinners reads the same five: the
    // reading does not change with the team it leads to.
    EXPECT_DOUBLE_EQ(QxFreeProcessors::othersBusy(500, 100, 5 * kSecond / 2, 5 * kSecond / 2, kSecond), 5.0);
    // Four spinners, the pass's thread on the fifth core and never waiting:
    // one processor free.
    EXPECT_DOUBLE_EQ(QxFreeProcessors::othersBusy(500, 100, kSecond, 0, kSecond), 4.0);
    EXPECT_DOUBLE_EQ(QxFreeProcessors::othersBusy(500, 100, kSecond, -kSecond, kSecond), 4.0)
        << "a wait below nothing (threads that ended) counts as none";
}

TEST(FreeProcessors, TheRunQueueWaitIsTheSecondNumberOfASchedstatText) {
    EXPECT_EQ(QxFreeProcessors::runQueueWaitNs("18446744 2500000 31\n"), 2500000);
    EXPECT_EQ(QxFreeProcessors::runQueueWaitNs("0 0 1"), 0);
    EXPECT_FALSE(QxFreeProcessors::runQueueWaitNs("").has_value());
    EXPECT_FALSE(QxFreeProcessors::runQueueWaitNs("123").has_value()) << "one number only";
    EXPECT_FALSE(QxFreeProcessors::runQueueWaitNs("12 x4 5").has_value());
    EXPECT_FALSE(QxFreeProcessors::runQueueWaitNs("12 34x 5").has_value());
    EXPECT_FALSE(QxFreeProcessors::runQueueWaitNs("12 -4 5").has_value());
    // The kernel's own file of this thread reads.
    std::FILE* file = std::fopen("/proc/thread-self/schedstat", "r");
    ASSERT_NE(file, nullptr);
    char text[128] = {};
    const std::size_t read = std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    EXPECT_TRUE(QxFreeProcessors::runQueueWaitNs(std::string_view(text, read)).has_value()) << text;
}

TEST(FreeProcessors, TheTeamIsTheFreeProcessorsOrTheWholeTeamWhenNoneIsFree) {
    struct Case {
        int cap;
        int processors;
        double othersBusy;
        int team;
    };
    const Case cases[] = {
        {5, 5, 0.0, 5},   // an idle mask: the whole team
        {5, 5, 0.3, 5},   // the system's own odd work
        {5, 5, 1.0, 4},   // one core another program's
        {5, 5, 2.6, 2},   // rounded to the nearest processor
        {5, 5, 4.2, 1},   // four cores other programs', the pass on the fifth alone
        {5, 5, 3.6, 1},   // never below the calling thread
        {5, 5, 4.6, 5},   // less than half a core free: every thread shares one,
        {5, 5, 5.0, 5},   // one spinning process a core: each thread of the team
        {5, 5, 9.0, 5},   // gets its share, the calling thread no more than the others
        {7, 5, 5.0, 5},   // a limit above the mask: the mask's processors
        {1, 5, 5.0, 1},   // a team of one stays one
        {2, 8, 3.0, 2},   // KM_THREADS or a quota below the free processors
        {1, 5, 0.0, 1},   // a team of one stays one
        {7, 5, 0.0, 5},   // a limit above the mask: the mask's processors
        {4, 15, -1.0, 4}, // a reading below nothing counts as nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(QxFreeProcessors::teamOnFreeProcessors(c.cap, c.processors, c.othersBusy), c.team)
            << "cap " << c.cap << ", " << c.processors << " processors, " << c.othersBusy << " busy";
}

TEST(FreeProcessors, AnExactLimitKeepsItsTeamAndTheLargestSizeIsTheLimit) {
    {
        const QxParallelTeam::ScopedLimit exact(3);
        EXPECT_EQ(QxParallelTeam::size(), 3) << "tests that need real workers get them however busy";
        EXPECT_EQ(QxParallelTeam::largestSize(), 3);
    }
    {
        const QxParallelTeam::ScopedLimit fitted(3, QxParallelTeam::Fit::toFreeProcessors);
        EXPECT_GE(QxParallelTeam::size(), 1);
        EXPECT_LE(QxParallelTeam::size(), 3);
        EXPECT_EQ(QxParallelTeam::largestSize(), 3);
        {
            const QxParallelTeam::ScopedLimit exact(2);
            EXPECT_EQ(QxParallelTeam::size(), 2) << "the newest limit holds, with its own fit";
        }
        EXPECT_LE(QxParallelTeam::size(), 3);
        EXPECT_EQ(QxParallelTeam::largestSize(), 3);
    }
    const double busy = QxFreeProcessors::recentlyBusy();
    EXPECT_GE(busy, 0.0);
}

// Every loop of the layer gives the same items whatever team the reading
// leaves it, below and above the length that keeps the whole team.
TEST(FreeProcessors, LoopsOnAFittedTeamCoverEveryItemOnce) {
    const QxParallelTeam::ScopedLimit fitted(4, QxParallelTeam::Fit::toFreeProcessors);
    for (const long count : {QxParallelWork::kBusyTeamItems - 1, QxParallelWork::kBusyTeamItems + 1}) {
        std::vector<unsigned char> seen(static_cast<std::size_t>(count), 0);
        QxParallelFor::each(count, true, [&](long i) { ++seen[static_cast<std::size_t>(i)]; });
        QxParallelFor::blocks(count, true, [&](long begin, long end) {
            for (long i = begin; i < end; ++i)
                ++seen[static_cast<std::size_t>(i)];
        });
        QxParallelFor::ranges(count, true, [&](long begin, long end) {
            for (long i = begin; i < end; ++i)
                ++seen[static_cast<std::size_t>(i)];
        });
        long wrong = 0;
        for (const unsigned char s : seen)
            wrong += s != 3 ? 1 : 0;
        EXPECT_EQ(wrong, 0) << count << " items";
    }
}

} // namespace
