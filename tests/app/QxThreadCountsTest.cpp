// Every pool of the program takes its size from the parallel layer's team:
// the IGES reader's surface pool, the material preview's jobs and the render
// settings' default thread count follow KM_THREADS and the affinity mask of
// a process started with them.

#include "document/QxRenderSettings.h"
#include "exchange/iges/QxIgesFileReader.h"
#include "geometry/QxParallelTeam.h"
#include "render/engine/QxMaterialPreview.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace thread_counts_test {

constexpr const char* kChildFlag = "KM_THREAD_COUNTS_EXPECTED";

// This test program again, with KM_THREADS `threads` ("" for none) and an
// affinity mask of the first `processors` processors of this one's (0: the
// same mask); it checks each pool's size against `expected`.
int runChild(const char* threads, int processors, int expected) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (processors > 0) {
            cpu_set_t mask;
            CPU_ZERO(&mask);
            if (sched_getaffinity(0, sizeof mask, &mask) != 0)
                _exit(120);
            cpu_set_t first;
            CPU_ZERO(&first);
            for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < processors; ++cpu) {
                if (CPU_ISSET(cpu, &mask)) {
                    CPU_SET(cpu, &first);
                    ++taken;
                }
            }
            if (sched_setaffinity(0, sizeof first, &first) != 0)
                _exit(121);
        }
        if (*threads != '\0')
            setenv("KM_THREADS", threads, 1);
        else
            unsetenv("KM_THREADS");
        setenv(kChildFlag, std::to_string(expected).c_str(), 1);
        execl("/proc/self/exe", "/proc/self/exe", "--gtest_filter=ThreadCountsChildProcess.*", static_cast<char*>(nullptr));
        _exit(122);
    }
    int status = -1;
    waitpid(pid, &status, 0);
    return status;
}

TEST(ThreadCountsTest, EveryPoolFollowsKmThreadsAndTheAffinityMask) {
    cpu_set_t mask;
    CPU_ZERO(&mask);
    ASSERT_EQ(sched_getaffinity(0, sizeof mask, &mask), 0);
    // Two processors are enough to tell the mask, KM_THREADS and their
    // smaller apart.
    const int processors = CPU_COUNT(&mask);
    ASSERT_GE(processors, 2) << "the test needs two processors";
    struct Case {
        std::string threads;
        int processors;
        int expected;
    };
    const int some = std::min(processors, 3);
    const Case cases[] = {
        {std::to_string(processors - 1), 0, processors - 1}, // KM_THREADS below the mask
        {"", 2, 2},                                          // the mask alone
        {"64", some, some},                                  // the mask below KM_THREADS
    };
    for (const Case& c : cases) {
        const int status = runChild(c.threads.c_str(), c.processors, c.expected);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "KM_THREADS \"" << c.threads << "\", " << c.processors << " processors: status " << status;
    }
}

TEST(ThreadCountsChildProcess, ThePoolsTakeTheTeamsSize) {
    const char* expectedText = std::getenv(kChildFlag);
    if (expectedText == nullptr)
        GTEST_SKIP() << "started by ThreadCountsTest";
    const int expected = std::atoi(expectedText);
    // The pools take the team's largest size: a pass's own team may be cut
    // further by the processors other programs keep busy.
    EXPECT_EQ(QxParallelTeam::largestSize(), expected);
    EXPECT_LE(QxParallelTeam::size(), expected);
    EXPECT_EQ(QxRenderSettings().threadCount, expected);
    EXPECT_EQ(igesReadWorkerCount(), static_cast<unsigned>(expected));
    EXPECT_EQ(materialPreviewProcessors(), expected);
    if (::testing::Test::HasFailure())
        std::_Exit(1);
}

} // namespace thread_counts_test
