// The team a parallel region starts on a machine whose cores other programs
// use, and the reading of the kernel's count of runnable threads.
#include "geometry/QxParallelTeam.h"

#include <gtest/gtest.h>

#include <omp.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

struct TeamCase {
    int limit;
    int processors;
    int runnableElsewhere;
    int expected;
};

TEST(ParallelTeam, TakesOnlyTheProcessorsOthersLeaveFree) {
    const TeamCase cases[] = {
        {8, 8, 0, 8},   // idle machine: every processor
        {8, 8, 3, 5},   // three other threads running
        {8, 8, 8, 1},   // every core busy: the calling thread alone
        {8, 8, 40, 1},  // far more runnable threads than cores
        {4, 8, 0, 4},   // the caller's own limit holds on an idle machine
        {4, 8, 6, 2},   //   and is cut further under load
        {1, 8, 0, 1},   // one thread asked for
        {8, 1, 0, 1},   // one processor
        {8, 8, -1, 8},  // a count below zero is taken as none
    };
    for (const TeamCase& c : cases)
        EXPECT_EQ(QxParallelTeam::teamSize(c.limit, c.processors, c.runnableElsewhere), c.expected)
            << c.limit << " wanted, " << c.processors << " processors, " << c.runnableElsewhere
            << " running elsewhere";
}

TEST(ParallelTeam, ReadsTheRunnableCountOfTheLoadAverage) {
    EXPECT_EQ(QxParallelTeam::runnableInLoadAverage("0.52 0.48 0.40 3/812 12345\n"), 3);
    EXPECT_EQ(QxParallelTeam::runnableInLoadAverage("12.00 9.50 7.25 17/2048 99"), 17);
    for (const char* damaged : {"", "0.52 0.48 0.40", "0.52 0.48 0.40 ", "0.52 0.48 0.40 x/812",
                                "0.52 0.48 0.40 3", "0.52 0.48 0.40 -3/812"})
        EXPECT_FALSE(QxParallelTeam::runnableInLoadAverage(damaged).has_value()) << '"' << damaged << '"';
}

TEST(ParallelTeam, StaysWithinTheCallersLimit) {
    const int saved = omp_get_max_threads();
    omp_set_num_threads(1);
    EXPECT_EQ(QxParallelTeam::size(), 1);
    omp_set_num_threads(3);
    const int team = QxParallelTeam::size();
    EXPECT_GE(team, 1);
    EXPECT_LE(team, 3);
    omp_set_num_threads(saved);
}

TEST(ParallelTeam, RunsOnTheCallingThreadWhenEveryCoreIsBusy) {
    // One spinning thread per processor keeps every core busy; once a fresh
    // reading of the machine's load has been taken, a region gets no workers.
    std::atomic<bool> stop{false};
    std::vector<std::thread> spinners;
    for (int k = 0; k < omp_get_num_procs(); ++k)
        spinners.emplace_back([&stop] {
            while (!stop.load(std::memory_order_relaxed)) {
            }
        });
    const int saved = omp_get_max_threads();
    omp_set_num_threads(omp_get_num_procs());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const int team = QxParallelTeam::size();
    omp_set_num_threads(saved);
    stop = true;
    for (std::thread& spinner : spinners)
        spinner.join();
    EXPECT_EQ(team, 1);
}

} // namespace
