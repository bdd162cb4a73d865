#pragma once
// How many threads a parallel region starts. A desktop's cores are shared:
// when other programs keep them busy, a team of as many threads as there are
// processors queues behind those programs at every barrier and runs slower
// than the calling thread alone. Every region of ours therefore asks for
// `QxParallelTeam::size()` threads: the calling thread's OpenMP limit, cut to
// the processors that the other runnable threads of the machine leave free
// (the kernel's count of runnable threads, read at most every few
// milliseconds). The loops' results do not depend on the thread count.
#include <optional>
#include <string_view>

namespace QxParallelTeam {

// Threads for a region the calling thread starts now; at least 1.
int size();

// The team for `limit` threads wanted, `processors` online and
// `runnableElsewhere` threads of the machine runnable besides the caller.
int teamSize(int limit, int processors, int runnableElsewhere);

// The count of runnable threads in the text of /proc/loadavg
// ("0.52 0.48 0.40 3/812 12345": the 3), or nothing when it is not there.
std::optional<int> runnableInLoadAverage(std::string_view text);

} // namespace QxParallelTeam
