#pragma once
// How many threads a parallel pass may use. Every pass of ours runs on
// oneTBB's work-stealing scheduler behind geometry/QxParallelFor.h. The
// team's largest size is what the process may really run on: the processors
// of its affinity mask, cut to its cgroup's CPU quota, and to the
// `KM_THREADS` environment variable where one is set (the test runner gives
// each of its parallel processes two). A pass started on cores that other
// programs keep busy takes no more threads than there are processors free
// for them (geometry/QxFreeProcessors.h): each further thread would share a
// core with another program and hold up the pass's stages at their ends;
// when none is free, every thread shares a core anyway and the pass keeps
// the whole team. A
// count fixed by `KM_THREADS` or by a scoped limit is kept however busy the
// machine is. A pass's result never depends on the team's size.
#include <optional>
#include <string>
#include <string_view>

namespace QxParallelTeam {

// Threads a pass started now may use; at least 1.
int size();

// Threads a pass may use whatever other programs run: size() before it is
// cut to the free processors. For passes of so much work that each thread
// pays for the waits a busy core costs it (QxParallelWork::kBusyTeamItems),
// and for thread pools and settings that outlive a busy moment.
int largestSize();

// The processors a process may use: `affinity` processors in its mask, a
// cgroup quota of `quotaCores` (0 for none) and a limit of `environment`
// threads (0 for none). At least 1.
int usableProcessors(int affinity, int quotaCores, int environment);

// Whole processors of a cgroup v2 `cpu.max` text ("150000 100000": 2,
// rounded up), 0 for "max ..." (no quota), nothing when the text is damaged.
std::optional<int> quotaCores(std::string_view cpuMax);

// Whole processors of a cgroup v1 `cpu.cfs_quota_us` and `cpu.cfs_period_us`
// pair, rounded up; 0 for a quota of -1 (none), nothing when damaged.
std::optional<int> quotaCoresV1(std::string_view quota, std::string_view period);

// The smallest quota of the process's cgroups and their ancestors, v2's
// cpu.max and v1's cfs files, read under `root` ("" for the machine's own
// file system); 0 when none sets one.
int cgroupQuotaCoresUnder(const std::string& root);

// Whether a scoped limit's team meets a busy machine as the process's own
// team does: `exact` keeps the count (tests that need real workers),
// `toFreeProcessors` takes at most that many, cut to the free processors
// (benchmarks that measure what the program does with that many cores).
enum class Fit { exact, toFreeProcessors };

// While it lives, passes started anywhere use `threads` threads (tests and
// benchmarks that compare team sizes; at least 1), or at most that many
// under Fit::toFreeProcessors. Limits nest: the newest holds until it ends.
// Not for use from two threads at once.
class ScopedLimit {
public:
    explicit ScopedLimit(int threads, Fit fit = Fit::exact);
    ~ScopedLimit();
    ScopedLimit(const ScopedLimit&) = delete;
    ScopedLimit& operator=(const ScopedLimit&) = delete;

private:
    int previous_;
    bool previousFits_;
    void* control_; // the scheduler's concurrency limit for the same size
};

} // namespace QxParallelTeam
