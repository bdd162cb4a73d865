// The team a pass may use: the processors of the process's affinity mask,
// its cgroup's CPU quota and the KM_THREADS limit, and the scoped limits of
// tests and benchmarks.
#include "geometry/QxParallelTeam.h"

#include <gtest/gtest.h>

#include <sched.h>

namespace {

TEST(ParallelTeam, TakesTheSmallestOfMaskQuotaAndLimit) {
    struct UsableCase {
        int affinity;
        int quota;
        int environment;
        int expected;
    };
    const UsableCase cases[] = {
        {15, 0, 0, 15}, // the mask alone
        {5, 0, 0, 5},   // pinned to 5 of the machine's cores
        {15, 4, 0, 4},  // a container's quota
        {15, 0, 2, 2},  // KM_THREADS
        {3, 8, 6, 3},   // the mask is the smallest
        {0, 0, 0, 1},   // never below one
    };
    for (const UsableCase& c : cases)
        EXPECT_EQ(QxParallelTeam::usableProcessors(c.affinity, c.quota, c.environment), c.expected)
            << c.affinity << " in the mask, quota " << c.quota << ", limit " << c.environment;
}

TEST(ParallelTeam, ReadsTheCgroupQuota) {
    EXPECT_EQ(QxParallelTeam::quotaCores("max 100000\n"), 0);
    EXPECT_EQ(QxParallelTeam::quotaCores("200000 100000\n"), 2);
    EXPECT_EQ(QxParallelTeam::quotaCores("150000 100000"), 2) << "a part core counts whole";
    EXPECT_EQ(QxParallelTeam::quotaCores("50000 100000"), 1);
    for (const char* damaged : {"", "max", "100000", "x 100000", "100000 0", "-5 100000", "100000 y"})
        EXPECT_FALSE(QxParallelTeam::quotaCores(damaged).has_value()) << '"' << damaged << '"';
}

TEST(ParallelTeam, IsNoLargerThanTheAffinityMask) {
    cpu_set_t set;
    CPU_ZERO(&set);
    ASSERT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
    EXPECT_GE(QxParallelTeam::size(), 1);
    EXPECT_LE(QxParallelTeam::size(), CPU_COUNT(&set));
}

TEST(ParallelTeam, ScopedLimitsNestAndEnd) {
    // The largest size: size() also follows the processors other programs
    // leave free, which may change between two calls.
    const int machine = QxParallelTeam::largestSize();
    {
        const QxParallelTeam::ScopedLimit one(1);
        EXPECT_EQ(QxParallelTeam::size(), 1);
        {
            const QxParallelTeam::ScopedLimit seven(7);
            EXPECT_EQ(QxParallelTeam::size(), 7) << "a test may ask for more shares than cores";
        }
        EXPECT_EQ(QxParallelTeam::size(), 1);
    }
    EXPECT_EQ(QxParallelTeam::largestSize(), machine);
}

} // namespace
