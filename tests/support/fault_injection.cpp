/*
 * Holds the arming side of two kinds of fault and the planning of sweeps over them.
 * AllocationFault only writes the counters of the allocation probe, while thread starts are
 * counted and refused here, in the replaced pthread_create, from the atomics of threadStarts. Both
 * kinds keep their state program-wide, so two faults of one kind must not overlap: the second
 * resets the counts and the end of either disarms both. sweepFaults builds its list from
 * sweepPoints, and a test arms one entry at a time.
 */
#include "tests/support/fault_injection.h"

#include "geometry/QxParallelTeam.h"
#include "tests/support/allocation_probe.h"
#include "tests/support/fault_exemption.h"

#include <dlfcn.h>
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <string>

namespace {

// Starts are numbered from 1, so 0 in armedFrom can mean disarmed. seen grows even then; counted
// and refused grow only while armed.
struct ThreadStartCounters {
    std::atomic<std::uint64_t> seen{0};
    std::atomic<std::uint64_t> armedFrom{0};
    std::atomic<std::uint64_t> counted{0};
    std::atomic<std::uint64_t> refused{0};
};

// Constant-initialised: threads may start before any constructor of ours ran.
constinit ThreadStartCounters threadStarts;

using PthreadCreate = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

PthreadCreate nextPthreadCreate() {
    static const PthreadCreate next =
        reinterpret_cast<PthreadCreate>(dlsym(RTLD_NEXT, "pthread_create"));
    return next;
}

} // namespace

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes,
                              void* (*start)(void*), void* argument) {
    threadStarts.seen.fetch_add(1, std::memory_order_relaxed);
    const std::uint64_t from = threadStarts.armedFrom.load(std::memory_order_acquire);
    if (from != 0) {
        // fetch_add gives simultaneous starts different numbers. Armed from 2, the first start
        // passes and the second and later ones get EAGAIN.
        const std::uint64_t number = threadStarts.counted.fetch_add(1) + 1;
        if (number >= from) {
            threadStarts.refused.fetch_add(1);
            return EAGAIN;
        }
    }
    return nextPthreadCreate()(thread, attributes, start, argument);
}

namespace fault_injection {

AllocationFault::AllocationFault(Plan plan) {
    // Must come before the counters are reset, or the team's own allocations would be numbered and
    // perhaps refused.
    QxParallelTeam::size();
    allocation_probe::Counters& c = allocation_probe::counters();
    c.faultCount = 0;
    c.faultRefused = 0;
    c.faultAbove = plan.aboveBytes;
    // One past the last refused number: from 5 with failing 1 gives 6. 0 sets no end.
    c.faultUntil = plan.failing == 0 ? 0 : plan.from + plan.failing;
    fault_injection::faultedThread = plan.callingThreadOnly;
    c.faultOneThread = plan.callingThreadOnly;
    // Stored last, so numbered refusals begin only once the other settings are in place.
    c.faultFrom = plan.from;
}

AllocationFault::~AllocationFault() {
    allocation_probe::Counters& c = allocation_probe::counters();
    c.faultFrom = 0;
    c.faultAbove = 0;
    c.faultOneThread = false;
    // The flag is thread_local, so a fault limited to one thread must be destroyed on the thread
    // that armed it.
    fault_injection::faultedThread = false;
}

std::uint64_t AllocationFault::counted() const {
    return allocation_probe::counters().faultCount.load();
}

std::uint64_t AllocationFault::refused() const {
    return allocation_probe::counters().faultRefused.load();
}

// The comma operator runs size() before the other constructor arms the fault.
ThreadStartFault::ThreadStartFault(std::uint64_t from) : ThreadStartFault((QxParallelTeam::size(), from), BeforeTeam{}) {}

ThreadStartFault::ThreadStartFault(std::uint64_t from, BeforeTeam) {
    threadStarts.counted = 0;
    threadStarts.refused = 0;
    // 0 is raised to 1, since it would mean disarmed. The release store pairs with the acquire
    // load in pthread_create, which then sees the reset counts.
    threadStarts.armedFrom.store(std::max<std::uint64_t>(from, 1), std::memory_order_release);
}

ThreadStartFault::~ThreadStartFault() {
    threadStarts.armedFrom.store(0, std::memory_order_release);
}

std::uint64_t ThreadStartFault::counted() const {
    return threadStarts.counted.load();
}

std::uint64_t ThreadStartFault::refused() const {
    return threadStarts.refused.load();
}

std::uint64_t threadStartsSeen() {
    return threadStarts.seen.load();
}

std::vector<std::uint64_t> sweepPoints(std::uint64_t total, std::size_t maxPoints) {
    std::vector<std::uint64_t> points;
    if (total == 0)
        return points;
    // point + 1 keeps the step from being zero while point / 4 is. For a total of 20: 1 to 8, 10,
    // 12, 15, 18, then the total.
    for (std::uint64_t point = 1; point < total; point = std::max(point + 1, point + point / 4))
        points.push_back(point);
    if (points.size() + 1 > maxPoints && maxPoints > 1) {
        // Thinned evenly, the first and the last kept.
        std::vector<std::uint64_t> kept;
        // One place is reserved for the total. With maxPoints 5 those 12 points thin to 1, 4, 8
        // and 18, and 20 follows.
        const std::size_t keep = maxPoints - 1;
        for (std::size_t i = 0; i < keep; ++i)
            kept.push_back(points[i * (points.size() - 1) / std::max<std::size_t>(keep - 1, 1)]);
        kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
        points = std::move(kept);
    }
    points.push_back(total);
    return points;
}

std::string SweepFault::describe(std::uint64_t total) const {
    return "allocation " + std::to_string(point) + " of " + std::to_string(total) +
           (persistent ? ", persistent" : "");
}

std::vector<SweepFault> sweepFaults(std::uint64_t total, SweepShape shape) {
    std::vector<SweepFault> faults;
    if (total == 0)
        return faults;
    if (total <= shape.exhaustiveUpTo) {
        for (const bool persistent : {false, true})
            for (std::uint64_t point = 1; point <= total; ++point)
                faults.push_back({point, persistent});
        return faults;
    }
    for (const std::uint64_t point : sweepPoints(total, shape.sampled))
        faults.push_back({point, false});
    for (const std::uint64_t point : sweepPoints(total, shape.persistentSampled))
        faults.push_back({point, true});
    return faults;
}

} // namespace fault_injection
