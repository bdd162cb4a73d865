// The parallel layer and the memory budget in a child process started under
// an address-space limit (as `ulimit -v` starts one): the team starts or is
// the calling thread alone, a pass gives its result, and the budget stays
// under the limit. The child is a program of its own built without the
// sanitizers, whose shadow memory no such limit can hold.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace address_space_limit_test {

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

struct ChildRun {
    int status = -1;
    std::string output;
};

// The probe under a limit of `limitMiB`, having first mapped `footprintMiB`
// as a program's libraries would.
ChildRun runProbeUnder(std::uint64_t limitMiB, int footprintMiB) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {};
    const std::string footprint = std::to_string(footprintMiB);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeEnds[1], 1);
        dup2(pipeEnds[1], 2);
        close(pipeEnds[0]);
        // The whole affinity mask, not the test runner's share of it.
        unsetenv("KM_THREADS");
        rlimit limit{limitMiB * kMiB, limitMiB * kMiB};
        if (setrlimit(RLIMIT_AS, &limit) != 0)
            _exit(120);
        execl(KM_LIMITS_PROBE, KM_LIMITS_PROBE, footprint.c_str(), static_cast<char*>(nullptr));
        _exit(121);
    }
    close(pipeEnds[1]);
    ChildRun run;
    char buffer[512];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        run.output.append(buffer, static_cast<std::size_t>(n));
    close(pipeEnds[0]);
    if (pid > 0)
        waitpid(pid, &run.status, 0);
    return run;
}

TEST(AddressSpaceLimit, TheTeamStartsOrRunsOnTheCallingThreadUnderEveryLimit) {
    // From a few stacks' worth, where no worker fits, to a container's
    // gigabyte; each after a footprint like the program's own.
    struct Case {
        std::uint64_t limitMiB;
        int footprintMiB;
    };
    const Case cases[] = {{24, 0},   {40, 0},   {64, 0},    {90, 0},    {160, 0},   {230, 0},
                          {300, 0},  {245, 150}, {265, 150}, {400, 150}, {700, 150}, {1024, 150}};
    for (const Case& c : cases) {
        const ChildRun run = runProbeUnder(c.limitMiB, c.footprintMiB);
        SCOPED_TRACE(std::to_string(c.limitMiB) + " MiB, " + std::to_string(c.footprintMiB) + " MiB mapped first");
        ASSERT_TRUE(WIFEXITED(run.status)) << "ended by a signal: " << run.output;
        EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.output;
        int team = 0;
        unsigned long long budget = 0;
        ASSERT_EQ(std::sscanf(run.output.c_str(), "team %d budget %llu", &team, &budget), 2) << run.output;
        EXPECT_GE(team, 1);
        EXPECT_LT(budget, c.limitMiB * kMiB) << "the budget stays under the limit";
    }
}

TEST(AddressSpaceLimit, TheBudgetUnderAGibibyteLeavesTheReserveAndWhatIsMapped) {
    const ChildRun run = runProbeUnder(1024, 300);
    ASSERT_TRUE(WIFEXITED(run.status)) << run.output;
    ASSERT_EQ(WEXITSTATUS(run.status), 0) << run.output;
    int team = 0;
    unsigned long long budget = 0;
    ASSERT_EQ(std::sscanf(run.output.c_str(), "team %d budget %llu", &team, &budget), 2) << run.output;
    // 1024 MiB less the 300 mapped, the program itself (its team's stacks and
    // heaps) and the 256 MiB reserve.
    EXPECT_LT(budget, (1024 - 300 - 256) * kMiB) << "what the process has mapped is taken off";
    EXPECT_GT(budget, 0u);
}

} // namespace address_space_limit_test
