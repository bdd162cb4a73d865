#pragma once
// Sets the thread count of our OpenMP loops (and of Eigen, in benchmarks that
// compare with it) for the lifetime of one benchmark run, so that both sides
// of a comparison run with the same number of threads. Benchmarks of a
// parallel path have a 1-thread row and an allThreads() row.

#include <omp.h>

#include <cstdint>
#include <vector>

#ifdef KM_BENCH_WITH_EIGEN
#include <Eigen/Core>
#endif

// Every processor of the machine, whatever OMP_NUM_THREADS says.
inline int allThreads() {
    return omp_get_num_procs();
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

class ThreadCount {
public:
    explicit ThreadCount(int threads) : saved_(omp_get_max_threads()) {
        omp_set_num_threads(threads);
#ifdef KM_BENCH_WITH_EIGEN
        Eigen::setNbThreads(threads);
#endif
    }
    ~ThreadCount() {
        omp_set_num_threads(saved_);
#ifdef KM_BENCH_WITH_EIGEN
        Eigen::setNbThreads(saved_);
#endif
    }
    ThreadCount(const ThreadCount&) = delete;
    ThreadCount& operator=(const ThreadCount&) = delete;

private:
    int saved_;
};
