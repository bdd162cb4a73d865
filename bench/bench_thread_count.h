#pragma once
// Sets the team size of our parallel passes (and Eigen's thread count, in
// benchmarks that compare with it) for the lifetime of one benchmark run, so
// that both sides of a comparison run with the same number of threads.
// Benchmarks of a parallel path have a 1-thread row and an allThreads() row.
// The team meets busy cores as the program's own does: at most that many
// threads, no more than the processors other programs leave free.

#include "geometry/QxParallelFor.h"
#include "geometry/QxParallelTeam.h"

#include <sched.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

#ifdef KM_BENCH_WITH_EIGEN
#include <Eigen/Core>
#endif

// Every processor the process may run on (its affinity mask), whatever
// KM_THREADS says.
inline int allThreads() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof(allowed), &allowed) == 0 && CPU_COUNT(&allowed) > 0)
        return CPU_COUNT(&allowed);
    return static_cast<int>(::sysconf(_SC_NPROCESSORS_ONLN));
}

// The thread counts of a parallel benchmark's rows: 1 and allThreads(), or 1
// alone where the process may run on one processor only (taskset -c N), so
// that no row is registered twice under one name.
inline std::vector<std::int64_t> threadCounts() {
    const int all = allThreads();
    if (all > 1)
        return {1, all};
    return {1};
}

// Pieces a benchmark's parallel loop cuts its items into: a few a thread of
// the team (one on a team of one), so that a thread another program holds
// up leaves its later pieces to the others.
inline int teamPieces() {
    const int team = QxParallelTeam::size();
    return team > 1 ? 4 * team : 1;
}

// The sum of the counts `range(first, last)` returns for the teamPieces()
// consecutive shares of [0, count), the shares run on the team and their
// counts added in share order.
template <class Count, class Range>
Count countInPieces(std::size_t count, Range&& range) {
    const int pieces = teamPieces();
    std::vector<Count> parts(static_cast<std::size_t>(pieces));
    QxParallelFor::shares(pieces, count, [&](int piece, std::size_t first, std::size_t last) {
        parts[static_cast<std::size_t>(piece)] = range(first, last);
    });
    Count total{};
    for (const Count& part : parts)
        total += part;
    return total;
}

class ThreadCount {
public:
    explicit ThreadCount(int threads)
        : limit_(threads, QxParallelTeam::Fit::toFreeProcessors)
#ifdef KM_BENCH_WITH_EIGEN
          ,
          savedEigen_(Eigen::nbThreads())
#endif
    {
#ifdef KM_BENCH_WITH_EIGEN
        Eigen::setNbThreads(threads);
#endif
    }
    ~ThreadCount() {
#ifdef KM_BENCH_WITH_EIGEN
        Eigen::setNbThreads(savedEigen_);
#endif
    }
    ThreadCount(const ThreadCount&) = delete;
    ThreadCount& operator=(const ThreadCount&) = delete;

private:
    QxParallelTeam::ScopedLimit limit_;
#ifdef KM_BENCH_WITH_EIGEN
    int savedEigen_;
#endif
};
