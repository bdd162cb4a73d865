#pragma once
// How many processors of the affinity mask other programs leave free: the
// kernel's busy time of each processor (/proc/stat) less the process's own
// CPU time over the same while, plus the time the process's threads waited
// on a run queue (/proc/self/task/*/schedstat), which other programs held
// the cores for. A pass on cores that other programs keep busy gains
// nothing from more threads than there are processors free for them: each
// extra thread shares its core with another program, the pass's stages then
// wait at their ends for a piece whose thread the kernel has descheduled,
// and the pass runs slower than on the free processors alone. When no
// processor is free at all, every thread of ours shares a core whatever the
// team, and each gets its share of one: the whole team then does more than
// the calling thread alone.
#include <sched.h>

#include <cstdint>
#include <optional>
#include <string_view>

namespace QxFreeProcessors {

// The busy clock ticks (user, nice, system, irq, softirq, steal) of the
// processors in `mask`, summed over the "cpuN" lines of a /proc/stat text;
// nothing when no line names a processor of the mask.
std::optional<std::int64_t> busyTicks(std::string_view procStat, const cpu_set_t& mask);

// The nanoseconds a thread has waited on a run queue, the second number of
// its /proc/<pid>/task/<tid>/schedstat text; nothing when it is damaged.
std::optional<std::int64_t> runQueueWaitNs(std::string_view schedstat);

// Processors other programs kept busy over `wallNs` nanoseconds, from the
// busy ticks the mask gained (`ticksPerSecond` a second each), the CPU time
// the process itself took meanwhile and the time its threads waited on a
// run queue (a thread that shares a core gets half of it: the other program
// waited about as long as it did); never below 0.
double othersBusy(std::int64_t busyTicksGained, std::int64_t ticksPerSecond, std::int64_t ownCpuNs,
                  std::int64_t ownWaitNs, std::int64_t wallNs);

// The team of a pass of at most `cap` threads on a mask of `processors`
// processors when other programs keep `othersBusy` of them busy: the free
// processors, rounded to the nearest whole one, at least 1 and at most cap;
// the whole cap when less than half a processor is free (every thread
// shares a core then, the calling thread too).
int teamOnFreeProcessors(int cap, int processors, double othersBusy);

// Processors of the mask other programs kept busy lately, read again when
// the last reading is `kReadingNs` old (a pass's start pays for it: one read
// of /proc/stat). 0 before the first reading, or where /proc/stat cannot be
// read. Safe from any thread; allocates nothing.
double recentlyBusy();

inline constexpr std::int64_t kReadingNs = 100'000'000;

} // namespace QxFreeProcessors
