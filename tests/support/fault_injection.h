#pragma once
// Faults on demand for tests: allocations and thread starts that fail from a
// chosen point of a run, so that a test can sweep the failure across a
// command, an import, a load or a render and check that each point ends in a
// message and an unchanged document, never in the end of the program.
//
// - Allocations: the replacement operator new of allocation_probe.cpp (one
//   per program, so both share it) refuses the allocation numbered `from`
//   since arming and every later one, and any allocation of more than
//   `aboveBytes`, on every thread: operator new throws std::bad_alloc, the
//   nothrow forms return null. The C library's malloc is left alone: the
//   sanitizer build's allocator owns it, and the C libraries we call report
//   a null malloc by their own paths, which the allocation limit of
//   allocation_probe.h already exercises. A plan limited to the calling
//   thread counts and refuses only the allocations of the thread that armed
//   it: the others (Qt's own threads, drawing threads) go on unfaulted and
//   are never refused by chance. Its points are the same on every run only
//   while that thread runs no event loop: a modal loop's timers and window
//   events vary the count from run to run.
// - Thread starts: pthread_create is replaced in the test program itself, so
//   std::thread, QThread and the scheduler's workers all pass through it;
//   when armed it returns EAGAIN, as the kernel does when a process has no
//   room for another stack. The replacement chains with dlsym(RTLD_NEXT),
//   which in the sanitizer build is AddressSanitizer's own interceptor (the
//   program's definition comes first in the lookup order, the sanitizer's
//   runtime second), so the sanitizer still sees every thread that starts.
//
// What oneTBB 2021.8 does when it cannot start a worker: thread_monitor's
// launch turns the pthread_create error into std::runtime_error
// ("pthread_create has failed: ..."). On the thread that raised the demand
// the pass ends with that exception; but workers also start workers (a new
// worker wakes up to two more before it takes work), and raising the
// concurrency limit starts them from global_control's destructor: both end
// the program (std::terminate). A worker slot that failed is never started
// again. The parallel layer therefore starts every worker it will use once,
// when the team's size is first asked (geometry/QxParallelTeam.cpp): it
// first checks how many threads can start, keeps the scheduler to at most
// half of them (less room for the rest of the program), and holds one pass
// until they have all joined it; after that the scheduler
// starts no thread, so a thread-start fault later in a run reaches only our
// own std::thread and QThread starters. Test mains ask the size before any
// test arms a fault.
//
// A program that uses this compiles allocation_probe.cpp and
// fault_injection.cpp once: km_use_fault_injection(<target>) in CMake.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fault_injection {

// While alive, allocations fail from the `from`-th one on (1 is the first
// after arming; 0 for none), `failing` of them (0: every one from there on),
// and any above `aboveBytes` bytes (0 for none). A sweep fails one allocation
// at each point: the heap refuses one request and the code that caught it
// has the memory to say so, as when a large block is refused; a run of every
// later allocation failing also takes away the message's own memory.
class AllocationFault {
public:
    struct Plan {
        std::uint64_t from = 0;
        std::size_t aboveBytes = 0;
        std::uint64_t failing = 0;
        // Only the allocations of the thread that arms the fault count.
        bool callingThreadOnly = false;
    };
    explicit AllocationFault(Plan plan);
    ~AllocationFault();
    AllocationFault(const AllocationFault&) = delete;
    AllocationFault& operator=(const AllocationFault&) = delete;

    // Allocations seen since arming, and how many of them were refused.
    std::uint64_t counted() const;
    std::uint64_t refused() const;
};

// While alive, the `from`-th thread start since arming (1 for the first) and
// every later one fail with EAGAIN. Both faults first let the parallel layer
// start its team (QxParallelTeam::size()), unarmed.
class ThreadStartFault {
public:
    explicit ThreadStartFault(std::uint64_t from = 1);
    // Armed before the parallel layer has started its team: for a test of
    // how the layer starts under a fault, in a process of its own.
    struct BeforeTeam {};
    ThreadStartFault(std::uint64_t from, BeforeTeam);
    ~ThreadStartFault();
    ThreadStartFault(const ThreadStartFault&) = delete;
    ThreadStartFault& operator=(const ThreadStartFault&) = delete;

    std::uint64_t counted() const;
    std::uint64_t refused() const;
};

// Thread starts that reached the replacement since the program began (a
// test that the replacement is really the one called).
std::uint64_t threadStartsSeen();

// Allocations `run` makes (counted, none refused).
template <class Run>
std::uint64_t allocationsOf(Run&& run) {
    AllocationFault counting({UINT64_MAX, 0, 0});
    run();
    return counting.counted();
}

// Allocations `run` makes on the calling thread (counted, none refused).
template <class Run> std::uint64_t allocationsOnThisThreadOf(Run&& run) {
    AllocationFault counting({UINT64_MAX, 0, 0, true});
    run();
    return counting.counted();
}

// Failure points for a sweep over a run of `total` allocations: 1, 2, 3, then
// growing by about a quarter each step, and `total` itself; at most
// `maxPoints` of them, spread over the whole run.
std::vector<std::uint64_t> sweepPoints(std::uint64_t total, std::size_t maxPoints = 40);

// One fault of a sweep: the allocation numbered `point` refused, alone (the
// heap refuses one request and the caller has memory to say so) or with
// every later one (persistent, as when the memory is really gone: the
// message, the rollback and the teardown run with nothing to spare).
struct SweepFault {
    std::uint64_t point = 0;
    bool persistent = false;

    AllocationFault::Plan plan(bool callingThreadOnly = false) const {
        return {point, 0, persistent ? 0u : 1u, callingThreadOnly};
    }
    // "allocation 12 of 340, persistent", for the failure messages.
    std::string describe(std::uint64_t total) const;
};

struct SweepShape {
    // A run of at most this many allocations is swept at every point.
    std::uint64_t exhaustiveUpTo = 3000;
    // Points taken from a longer run (see sweepPoints), for each kind.
    std::size_t sampled = 40;
    std::size_t persistentSampled = 12;
};

// The faults for a run of `total` allocations: every point once and every
// point persistently when the run is small; otherwise the sampled points
// once and a smaller sample persistently (its last point included).
std::vector<SweepFault> sweepFaults(std::uint64_t total, SweepShape shape = {});

} // namespace fault_injection
