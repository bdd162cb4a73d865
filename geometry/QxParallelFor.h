#pragma once
// The parallel layer every pass of ours runs on: loops, shares and tasks on
// oneTBB's work-stealing scheduler. No file outside this layer names the
// scheduler.
//
// - How passes run: small work runs as a plain loop on the calling thread
//   (starting tasks costs microseconds, and a document of many small figures
//   runs thousands of passes); larger work is cut into pieces that idle
//   threads steal, so a core another program keeps busy delays only the piece
//   it holds. A pass's result never depends on the thread count: loops write
//   their own items, sums are of whole numbers or added in a fixed order.
// - How passes fail: an exception thrown in any piece (std::bad_alloc, a
//   thread that cannot start, any other) cancels the pass's other pieces and
//   is thrown again, the same exception, on the thread that started it, which
//   hands it on to the command, import, render or load that ran the pass.
// - How passes size themselves: `QxParallelTeam::size()` threads at most,
//   the processors other programs leave free; a loop of very many items
//   (`QxParallelWork::kBusyTeamItems`) keeps `largestSize()` threads.
#include "geometry/QxParallelTeam.h"
#include "geometry/QxParallelWork.h"

// Qt's `emit` keyword, where a Qt header came first, is a name in the
// scheduler's headers.
#pragma push_macro("emit")
#undef emit
#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/parallel_invoke.h>
#include <oneapi/tbb/parallel_reduce.h>
#include <oneapi/tbb/task_arena.h>
#include <oneapi/tbb/task_group.h>
#pragma pop_macro("emit")

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace QxParallelFor {

namespace detail {

// An arena of `threads` threads, made once per size and kept for the life of
// the process: a pass asked to run on fewer threads than the team runs in it.
oneapi::tbb::task_arena& arenaOf(int threads);

// `work()` with at most `threads` threads taking part.
template <class Work>
void within(int threads, Work&& work) {
    if (threads >= QxParallelTeam::size())
        work();
    else
        arenaOf(threads).execute(work);
}

} // namespace detail

// Threads for a pass of several loops or a reduction: `QxParallelTeam::size()`
// when the work is worth a team, else 1 without asking. A caller given 1 runs
// the same work as plain code rather than as tasks.
inline int team(bool worthTeam) {
    return worthTeam ? QxParallelTeam::size() : 1;
}

namespace detail {

// Threads for one loop of `count` items: as team(), but the whole team
// however busy the cores when the loop is long enough to pay for it.
template <class Index>
int teamForLoop(Index count, bool worthTeam) {
    if (!worthTeam)
        return 1;
    return static_cast<long long>(count) >= QxParallelWork::kBusyTeamItems ? QxParallelTeam::largestSize()
                                                                          : QxParallelTeam::size();
}

} // namespace detail

// `body(i)` for every i in [0, count): on up to `threads` threads when that is
// more than one, otherwise on the calling thread in increasing order.
template <class Index, class Body>
void eachOnTeam(int threads, Index count, Body&& body) {
    if (threads > 1 && count > 1) {
        detail::within(threads, [&] {
            oneapi::tbb::parallel_for(oneapi::tbb::blocked_range<Index>(Index(0), count),
                                      [&](const oneapi::tbb::blocked_range<Index>& range) {
                                          for (Index i = range.begin(); i != range.end(); ++i)
                                              body(i);
                                      });
        });
        return;
    }
    for (Index i = 0; i < count; ++i)
        body(i);
}

// The sum of the counts `body(i)` returns for every i in [0, count): on up to
// `threads` threads when that is more than one, otherwise on the calling
// thread in increasing order. Whole numbers, so the team's sum is the same.
template <class Index, class Body>
std::int64_t countOnTeam(int threads, Index count, Body&& body) {
    std::int64_t total = 0;
    if (threads > 1 && count > 1) {
        detail::within(threads, [&] {
            total = oneapi::tbb::parallel_reduce(
                oneapi::tbb::blocked_range<Index>(Index(0), count), std::int64_t{0},
                [&](const oneapi::tbb::blocked_range<Index>& range, std::int64_t sum) {
                    for (Index i = range.begin(); i != range.end(); ++i)
                        sum += static_cast<std::int64_t>(body(i));
                    return sum;
                },
                [](std::int64_t a, std::int64_t b) { return a + b; });
        });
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
    eachOnTeam(detail::teamForLoop(count, worthTeam), count, body);
}

// `body(begin, end)` over blocks of [0, count) that together cover it once:
// blocks the scheduler cuts and idle threads steal when `worthTeam`,
// otherwise one block of the whole range on the calling thread. For loops
// that keep scratch per block (set up again for every item, so that the
// blocks' bounds do not matter to the result).
template <class Index, class Body>
void blocks(Index count, bool worthTeam, Body&& body) {
    const int threads = detail::teamForLoop(count, worthTeam);
    if (threads > 1 && count > 1) {
        detail::within(threads, [&] {
            oneapi::tbb::parallel_for(oneapi::tbb::blocked_range<Index>(Index(0), count),
                                      [&](const oneapi::tbb::blocked_range<Index>& range) {
                                          body(range.begin(), range.end());
                                      });
        });
        return;
    }
    if (count > 0)
        body(Index(0), count);
}

// The share of [0, count) that piece `piece` of `pieces` takes: consecutive
// shares in piece order, the first count % pieces one item longer.
template <class Index>
void staticShare(Index count, int pieces, int piece, Index& begin, Index& end) {
    const Index n = static_cast<Index>(pieces);
    const Index t = static_cast<Index>(piece);
    Index quotient = count / n;
    Index extra = count % n;
    if (t < extra) {
        ++quotient;
        extra = 0;
    }
    begin = quotient * t + extra;
    end = begin + quotient;
}

// `body(piece, begin, end)` for each of `pieces` consecutive shares of
// [0, count) (`staticShare`), the pieces run at once as far as threads allow:
// for passes that keep scratch of their own per piece, indexed by `piece`.
// One piece, or fewer than two items, runs on the calling thread.
template <class Index, class Body>
void shares(int pieces, Index count, Body&& body) {
    if (pieces > 1 && count > 1) {
        oneapi::tbb::parallel_for(
            0, pieces,
            [&](int piece) {
                Index begin = 0;
                Index end = 0;
                staticShare(count, pieces, piece, begin, end);
                if (begin < end)
                    body(piece, begin, end);
            },
            oneapi::tbb::simple_partitioner());
        return;
    }
    if (count > 0)
        body(0, static_cast<Index>(0), count);
}

// `body(begin, end)` once per share of [0, count) on a team when `worthTeam`
// (one share a thread), otherwise once over the whole range on the calling
// thread: for loops that keep scratch of their own per share.
template <class Index, class Body>
void ranges(Index count, bool worthTeam, Body&& body) {
    shares(detail::teamForLoop(count, worthTeam && count > 1), count,
           [&](int, Index begin, Index end) { body(begin, end); });
}

// Runs every function given, at once when `worthTeam`, otherwise one after
// another in the order given.
template <class... Work>
void invoke(bool worthTeam, Work&&... work) {
    if (worthTeam && QxParallelTeam::size() > 1) {
        oneapi::tbb::parallel_invoke(std::forward<Work>(work)...);
        return;
    }
    (work(), ...);
}

// Tasks that a pass starts and then waits for: `run` hands a function to the
// scheduler (or, on a team of one, runs it at once), `wait` returns when every
// task has run and throws again the first exception one of them threw. A
// group still holding tasks when it ends waits for them.
class TaskGroup {
public:
    TaskGroup() : parallel_(QxParallelTeam::size() > 1) {}
    TaskGroup(const TaskGroup&) = delete;
    TaskGroup& operator=(const TaskGroup&) = delete;
    ~TaskGroup() {
        if (!parallel_)
            return;
        try {
            group_.wait();
        } catch (...) {
            // Only a group left by an exception ends here unwaited; that
            // exception is the one on its way.
        }
    }

    template <class Work>
    void run(Work&& work) {
        if (parallel_)
            group_.run(std::forward<Work>(work));
        else
            work();
    }

    void wait() {
        if (parallel_)
            group_.wait();
    }

private:
    bool parallel_;
    oneapi::tbb::task_group group_;
};

// The partials `body(begin, end)` returns for `pieces` consecutive shares of
// [0, count) (`staticShare`), on up to `threads` threads, then folded in
// piece order, `combine(total, partial)` from `identity`: a floating-point
// sum or a box over fixed pieces that comes out the same for any thread
// count. One piece runs as `body(0, count)` on the calling thread.
template <class Value, class Index, class Body, class Combine>
Value orderedReduce(int threads, int pieces, Index count, const Value& identity, Body&& body,
                    Combine&& combine) {
    if (pieces <= 1 || count <= 1)
        return count > 0 ? combine(identity, body(static_cast<Index>(0), count)) : identity;
    std::vector<Value> partials(static_cast<std::size_t>(pieces), identity);
    eachOnTeam(threads, pieces, [&](int piece) {
        Index begin = 0;
        Index end = 0;
        staticShare(count, pieces, piece, begin, end);
        if (begin < end)
            partials[static_cast<std::size_t>(piece)] = body(begin, end);
    });
    Value total = identity;
    for (const Value& partial : partials)
        total = combine(total, partial);
    return total;
}

} // namespace QxParallelFor
