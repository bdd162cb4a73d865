#pragma once
// Loops that start an OpenMP team only when one is worth it. A region whose
// if-clause is false still enters the runtime, which builds a team of one for
// it (about a microsecond each time), and a document of many small figures
// runs thousands of such regions per load. These helpers run the serial case
// as a plain loop on the calling thread and start a region only when the work
// is worth a team and the machine leaves more than one core free
// (`QxParallelTeam::size()`). The team uses the static schedule of every
// region of ours: each thread takes one contiguous share, in thread order.
#include "geometry/QxParallelTeam.h"

#include <omp.h>

#include <cstdint>

namespace QxParallelFor {

// Threads for a region of several loops or a reduction: `QxParallelTeam::size()`
// when the work is worth a team, else 1 without asking. A caller given 1 runs
// the same work as plain code rather than as a region.
inline int team(bool worthTeam) {
    return worthTeam ? QxParallelTeam::size() : 1;
}

// `body(i)` for every i in [0, count): on a team of `threads` when that is
// more than one (for loops that size their own team), otherwise on the
// calling thread in increasing order.
template <class Index, class Body>
void eachOnTeam(int threads, Index count, Body&& body) {
    if (threads > 1) {
#pragma omp parallel for num_threads(threads) schedule(static)
        for (Index i = 0; i < count; ++i)
            body(i);
        return;
    }
    for (Index i = 0; i < count; ++i)
        body(i);
}

// The sum of the counts `body(i)` returns for every i in [0, count): on a
// team of `threads` when that is more than one, otherwise on the calling
// thread in increasing order. Whole numbers, so the team's sum is the same.
template <class Index, class Body>
std::int64_t countOnTeam(int threads, Index count, Body&& body) {
    std::int64_t total = 0;
    if (threads > 1) {
#pragma omp parallel for num_threads(threads) schedule(static) reduction(+ : total)
        for (Index i = 0; i < count; ++i)
            total += static_cast<std::int64_t>(body(i));
        return total;
    }
    for (Index i = 0; i < count; ++i)
        total += static_cast<std::int64_t>(body(i));
    return total;
}

// `body(i)` for every i in [0, count): on a team when `worthTeam`, otherwise
// on the calling thread in increasing order.
template <class Index, class Body>
void each(Index count, bool worthTeam, Body&& body) {
    eachOnTeam(team(worthTeam), count, body);
}

// The share of [0, count) that thread `thread` of `threads` takes under the
// static schedule: the first count % threads threads take one item more.
template <class Index>
void staticShare(Index count, int threads, int thread, Index& begin, Index& end) {
    const Index n = static_cast<Index>(threads);
    const Index t = static_cast<Index>(thread);
    Index quotient = count / n;
    Index extra = count % n;
    if (t < extra) {
        ++quotient;
        extra = 0;
    }
    begin = quotient * t + extra;
    end = begin + quotient;
}

// `body(begin, end)` once per thread of a team over its share of [0, count)
// when `worthTeam`, otherwise once over the whole range on the calling
// thread: for loops that keep scratch of their own per thread.
template <class Index, class Body>
void ranges(Index count, bool worthTeam, Body&& body) {
    if (worthTeam && count > 1) {
        const int team = QxParallelTeam::size();
        if (team > 1) {
#pragma omp parallel num_threads(team)
            {
                Index begin = 0;
                Index end = 0;
                staticShare(count, omp_get_num_threads(), omp_get_thread_num(), begin, end);
                if (begin < end)
                    body(begin, end);
            }
            return;
        }
    }
    if (count > 0)
        body(static_cast<Index>(0), count);
}

} // namespace QxParallelFor
