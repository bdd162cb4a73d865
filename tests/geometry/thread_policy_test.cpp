// The OpenMP workers' wait policy every executable of ours starts with: our
// "passive" policy unless the user chose a wait policy or a spin count.

#include "geometry/QxThreadPolicy.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Runs the probe with exactly `environment` (plus the sanitizer settings of
// this process) and returns what it printed on standard error.
std::string runThreadPolicyProbe(const std::vector<std::string>& environment) {
    // These strings own the characters that envp points to. They must outlive execve, and none may
    // be added once the pointers are taken, since growing the vector can move them.
    std::vector<std::string> entries = environment;
    for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
        if (const char* value = std::getenv(name))
            entries.push_back(std::string(name) + "=" + value);
    std::vector<char*> envp;
    for (std::string& entry : entries)
        envp.push_back(entry.data());
    // execve finds the end of the list by this null pointer.
    envp.push_back(nullptr);
    std::string program = KM_THREAD_POLICY_PROBE;
    char* argv[] = {program.data(), nullptr};

    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return "pipe failed";
    const pid_t child = ::fork();
    // Arguments and environment were built before the fork, so the child makes only plain system
    // calls. Its standard error becomes the pipe, and 127 reports that the probe could not be
    // started.
    if (child == 0) {
        ::dup2(pipeFds[1], 2);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        ::execve(argv[0], argv, envp.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    std::string output;
    char buffer[4096];
    ssize_t got = 0;
    // Reading ends when no write end is open any more, which is why the parent closed its own
    // first. Draining the pipe before waitpid keeps a child with much output from blocking
    // forever.
    while ((got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
        output.append(buffer, static_cast<std::size_t>(got));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // The note is appended to the output, so what the probe printed before failing stays visible.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        output += "\nprobe failed";
    return output;
}

// The spin count libgomp reports, e.g. "0" for passive workers.
std::string reportedSpinCount(const std::string& report) {
    // The opening quote belongs to the key, so in "GOMP_SPINCOUNT = '1000'" the value starts right
    // after the match and runs to the next quote, giving "1000".
    const std::string key = "GOMP_SPINCOUNT = '";
    const std::size_t at = report.find(key);
    // The whole report goes into the result, so the failed comparison shows what was printed
    // instead.
    if (at == std::string::npos)
        return "none in: " + report;
    const std::size_t from = at + key.size();
    return report.substr(from, report.find('\'', from) - from);
}

struct ProbeCase {
    const char* what;
    std::vector<std::string> environment;
    const char* spinCount;
};

TEST(ThreadPolicyTest, WorkersSleepUnlessTheUserChoseHowTheyWait) {
    const ProbeCase cases[] = {
        {"nothing set: passive workers", {"HOME=/nonexistent"}, "0"},
        {"empty environment", {}, "0"},
        {"the user's active policy", {"OMP_WAIT_POLICY=active"}, "30000000000"},
        {"the user's passive policy", {"OMP_WAIT_POLICY=PASSIVE"}, "0"},
        {"the user's spin count", {"GOMP_SPINCOUNT=1000"}, "1000"},
    };
    for (const ProbeCase& probe : cases)
        EXPECT_EQ(reportedSpinCount(runThreadPolicyProbe(probe.environment)), probe.spinCount)
            << probe.what;
}

struct EnvironmentCase {
    const char* what;
    std::vector<const char*> environment;
    // Slots in the output array, the closing null included: two variables plus the policy plus the
    // null need 4, so 3 is refused.
    std::size_t capacity;
    bool extended;
};

TEST(ThreadPolicyTest, PolicyIsAppendedOnlyWhereTheEnvironmentLeavesItToUs) {
    const EnvironmentCase cases[] = {
        {"empty", {}, 8, true},
        {"other variables", {"A=1", "OMP_NUM_THREADS=2"}, 8, true},
        {"a prefix of the name is another variable", {"OMP_WAIT_POLICYX=1"}, 8, true},
        {"policy set", {"A=1", "OMP_WAIT_POLICY=active"}, 8, false},
        {"policy set empty", {"OMP_WAIT_POLICY="}, 8, false},
        {"spin count set", {"GOMP_SPINCOUNT=10"}, 8, false},
        {"no room for the entry and the end", {"A=1", "B=2"}, 3, false},
        {"exactly room", {"A=1", "B=2"}, 4, true},
    };
    for (const EnvironmentCase& c : cases) {
        // Built like a process environment: pointers to "NAME=value" strings, ended by a null.
        std::vector<char*> in;
        for (const char* entry : c.environment)
            in.push_back(const_cast<char*>(entry));
        in.push_back(nullptr);
        std::vector<char*> out(c.capacity, nullptr);
        const bool extended = QxThreadPolicy::withPolicy(in.data(), out.data(), c.capacity);
        ASSERT_EQ(extended, c.extended) << c.what;
        // After a refusal only the return value counts; the output array is not looked at.
        if (!extended)
            continue;
        for (std::size_t i = 0; i < c.environment.size(); ++i)
            EXPECT_STREQ(out[i], c.environment[i]) << c.what;
        EXPECT_STREQ(out[c.environment.size()], "OMP_WAIT_POLICY=passive") << c.what;
        EXPECT_EQ(out[c.environment.size() + 1], nullptr) << c.what;
        EXPECT_STREQ(QxThreadPolicy::findIn(out.data(), "OMP_WAIT_POLICY"), "passive") << c.what;
    }
}

} // namespace
