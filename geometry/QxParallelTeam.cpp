#include "geometry/QxParallelTeam.h"
#include "geometry/QxParallelFor.h"
#include "geometry/QxCgroupFolders.h"
#include "geometry/QxFreeProcessors.h"

#include <oneapi/tbb/global_control.h>

#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

namespace QxParallelTeam {
namespace {

int affinityProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return 1;
    return std::max(1, CPU_COUNT(&set));
}

} // namespace

int cgroupQuotaCoresUnder(const std::string& root) {
    const QxCgroupFolders::Layout layout = QxCgroupFolders::layoutUnder(root);
    int smallest = 0;
    const auto take = [&smallest](std::optional<int> cores) {
        if (cores && *cores > 0)
            smallest = smallest == 0 ? *cores : std::min(smallest, *cores);
    };
    for (const std::string& folder : layout.v2.folders)
        take(quotaCores(QxCgroupFolders::fileText(folder + "/cpu.max")));
    for (const std::string& folder : layout.v1Cpu.folders)
        take(quotaCoresV1(QxCgroupFolders::fileText(folder + "/cpu.cfs_quota_us"),
                          QxCgroupFolders::fileText(folder + "/cpu.cfs_period_us")));
    return smallest;
}

namespace {

int environmentLimit() {
    const char* text = std::getenv("KM_THREADS");
    if (text == nullptr)
        return 0;
    int threads = 0;
    const std::string_view view(text);
    const auto [next, error] = std::from_chars(view.data(), view.data() + view.size(), threads);
    return error == std::errc() && next == view.data() + view.size() && threads > 0 ? threads : 0;
}

// An allocation the compiler cannot leave out.
void touchHeap() {
    void* volatile block = std::malloc(64);
    std::free(block);
}

// Address space a thread's heap arena of the C library takes (64 MiB, kept
// for later threads once made; a thread that cannot have one shares
// another's). Under an address-space limit a worker that makes one can leave
// the next no room for its stack, so the probe counts one for each thread.
constexpr std::size_t kHeapArenaBytes = std::size_t{64} << 20;

// The threads of this process the kernel still counts (the "Threads:" line
// of /proc/self/status); 0 when it cannot be read.
int countedThreads() {
    const int file = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return 0;
    char text[4096];
    const ssize_t length = ::read(file, text, sizeof text - 1);
    ::close(file);
    if (length <= 0)
        return 0;
    const std::string_view status(text, static_cast<std::size_t>(length));
    const std::size_t at = status.find("\nThreads:");
    if (at == std::string_view::npos)
        return 0;
    std::size_t digits = at + 9;
    while (digits < status.size() && (status[digits] == ' ' || status[digits] == '\t'))
        ++digits;
    int threads = 0;
    std::from_chars(status.data() + digits, status.data() + status.size(), threads);
    return threads;
}

// A joined thread still counts against the process's thread limit
// (RLIMIT_NPROC) until the kernel has released it, a moment after the join
// returns and longer on busy cores: a thread the program starts right after
// the probe (the toolkit's D-Bus thread, which the toolkit then waits for
// for good when it cannot start) could find no room. Waits until the
// probe's threads are gone, a few seconds at most.
void awaitReleasedThreads(int before) {
    if (before <= 0)
        return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (countedThreads() > before && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// How many of `wanted` threads with stacks of `stackBytes` can start now, at
// most: each started one waits until all have been tried, then they end. The
// stacks are mapped here and unmapped after (the C library would keep stacks
// of its own making for later threads, holding the room the probe measured).
// Under an address-space limit each thread also holds room for a heap arena.
int startableThreads(int wanted, std::size_t stackBytes) {
    rlimit addressSpace{};
    const bool limited = getrlimit(RLIMIT_AS, &addressSpace) == 0 && addressSpace.rlim_cur != RLIM_INFINITY;
    const std::size_t threadBytes = stackBytes + (limited ? kHeapArenaBytes : 0);
    struct Gate {
        std::mutex mutex;
        std::condition_variable tried;
        bool done = false;
    } gate;
    struct Started {
        pthread_t thread;
        void* stack;
    };
    std::vector<Started> threads;
    const int threadsBefore = countedThreads();
    try {
        threads.reserve(static_cast<std::size_t>(wanted));
    } catch (const std::bad_alloc&) {
        return 0;
    }
    for (int i = 0; i < wanted; ++i) {
        void* stack = mmap(nullptr, threadBytes, PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK | MAP_NORESERVE, -1, 0);
        if (stack == MAP_FAILED)
            break;
        pthread_attr_t attributes;
        bool started = false;
        pthread_t thread{};
        if (pthread_attr_init(&attributes) == 0) {
            const auto wait = [](void* argument) -> void* {
                // A worker's first allocation gives it a heap arena of the C
                // library's (tens of megabytes of address space each, kept
                // for later threads): it is part of what a worker costs.
                touchHeap();
                Gate& shared = *static_cast<Gate*>(argument);
                std::unique_lock lock(shared.mutex);
                shared.tried.wait(lock, [&] { return shared.done; });
                return nullptr;
            };
            started = pthread_attr_setstack(&attributes, stack, stackBytes) == 0 &&
                      pthread_create(&thread, &attributes, wait, &gate) == 0;
            pthread_attr_destroy(&attributes);
        }
        if (!started) {
            munmap(stack, threadBytes);
            break; // no room for another thread: the team is what started
        }
        threads.push_back({thread, stack});
    }
    {
        const std::lock_guard lock(gate.mutex);
        gate.done = true;
    }
    gate.tried.notify_all();
    for (const Started& started : threads) {
        pthread_join(started.thread, nullptr);
        munmap(started.stack, threadBytes);
    }
    awaitReleasedThreads(threadsBefore);
    return static_cast<int>(threads.size());
}

// One pass whose `threads` pieces wait for each other (a second at most), so
// that the scheduler starts its workers here, on the calling thread's demand.
bool startWorkers(int threads) {
    std::mutex mutex;
    std::condition_variable arrived;
    int present = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    try {
        oneapi::tbb::parallel_for(
            0, threads,
            [&](int) {
                std::unique_lock lock(mutex);
                ++present;
                arrived.notify_all();
                arrived.wait_until(lock, deadline, [&] { return present >= threads; });
            },
            oneapi::tbb::simple_partitioner());
    } catch (const std::bad_alloc&) {
        // The scheduler could not make its own data (its task pools, the
        // calling thread's slot): no pass may use it.
        return false;
    } catch (const std::exception&) {
        // A worker that could not start: the pass ran on the others, and the
        // scheduler never tries that worker again.
    }
    return true;
}

// Threads kept back for the rest of the program whatever the team: the
// drawing thread, the loader, a render's controller, the toolkit's own (its
// X event reader, its D-Bus connection, its thread pool) and the GL driver's
// threads of each window (about two for each of the four views).
constexpr int kSpareThreads = 20;

// The team of a process that may run on `usable` processors, its workers
// started. oneTBB ends the program when a worker cannot start a further
// worker, and a slot that failed once stays empty; so the scheduler's limit
// and every worker are made here, once, in one guarded step, after checking
// that twice as many threads (with the workers' stacks) and the spare ones
// can start: each worker leaves room for another thread, as the program
// gives the software GL driver as many rasterizers as the team has threads
// (app/QxProgramMain.cpp), so that under a thread or address-space limit the
// toolkit, the GL driver and the program's own threads still find room. When the probe
// finds no room, or the scheduler's limit cannot be made, the team is the
// calling thread alone and every pass runs on it. Afterwards no pass starts
// a thread.
int startTeam(int usable) {
    int team = 1;
    try {
        if (usable > 1) {
            const std::size_t stackBytes =
                oneapi::tbb::global_control::active_value(oneapi::tbb::global_control::thread_stack_size);
            const int started = startableThreads(2 * (usable - 1) + kSpareThreads, stackBytes);
            team = 1 + std::clamp((started - kSpareThreads) / 2, 0, usable - 1);
        }
        static std::unique_ptr<oneapi::tbb::global_control> control; // for the life of the process
        control = std::make_unique<oneapi::tbb::global_control>(oneapi::tbb::global_control::max_allowed_parallelism,
                                                                 static_cast<std::size_t>(team));
    } catch (const std::exception&) {
        // No memory for the scheduler's limit: no pass may start a worker.
        return 1;
    }
    if (team > 1 && !startWorkers(team))
        return 1;
    // The arenas of the smaller teams a busy machine leaves room for, made
    // now rather than by a pass; one that cannot be made is made when used.
    try {
        for (int threads = 2; threads < team; ++threads)
            QxParallelFor::detail::arenaOf(threads).initialize();
    } catch (const std::exception&) {
    }
    return team;
}

// The machine's share of the process, worked out once.
int machineSize() {
    static const int size = startTeam(usableProcessors(affinityProcessors(), cgroupQuotaCoresUnder(""),
                                                       environmentLimit()));
    return size;
}

// KM_THREADS fixes the team's size, however busy the machine.
bool environmentFixesTeam() {
    static const bool fixed = environmentLimit() > 0;
    return fixed;
}

int maskProcessors() {
    static const int processors = affinityProcessors();
    return processors;
}

std::atomic<int> scopedLimit{0};
std::atomic<bool> scopedFits{false};

} // namespace

int usableProcessors(int affinity, int quotaCores, int environment) {
    int usable = std::max(1, affinity);
    if (quotaCores > 0)
        usable = std::min(usable, quotaCores);
    if (environment > 0)
        usable = std::min(usable, environment);
    return usable;
}

std::optional<int> quotaCores(std::string_view cpuMax) {
    const std::size_t space = cpuMax.find(' ');
    if (space == std::string_view::npos)
        return std::nullopt;
    const std::string_view quota = cpuMax.substr(0, space);
    std::string_view period = cpuMax.substr(space + 1);
    while (!period.empty() && (period.back() == '\n' || period.back() == ' '))
        period.remove_suffix(1);
    long long periodUs = 0;
    const auto [periodEnd, periodError] = std::from_chars(period.data(), period.data() + period.size(), periodUs);
    if (periodError != std::errc() || periodEnd != period.data() + period.size() || periodUs <= 0)
        return std::nullopt;
    if (quota == "max")
        return 0;
    long long quotaUs = 0;
    const auto [quotaEnd, quotaError] = std::from_chars(quota.data(), quota.data() + quota.size(), quotaUs);
    if (quotaError != std::errc() || quotaEnd != quota.data() + quota.size() || quotaUs <= 0)
        return std::nullopt;
    return static_cast<int>(std::min<long long>((quotaUs + periodUs - 1) / periodUs, 1 << 16));
}

std::optional<int> quotaCoresV1(std::string_view quotaText, std::string_view periodText) {
    long long quotaUs = 0;
    long long periodUs = 0;
    if (!QxCgroupFolders::numberIn(quotaText, quotaUs) || !QxCgroupFolders::numberIn(periodText, periodUs) ||
        periodUs <= 0)
        return std::nullopt;
    if (quotaUs == -1)
        return 0;
    if (quotaUs <= 0)
        return std::nullopt;
    return static_cast<int>(std::min<long long>((quotaUs + periodUs - 1) / periodUs, 1 << 16));
}

int largestSize() {
    const int limit = scopedLimit.load(std::memory_order_relaxed);
    const int machine = machineSize();
    return limit > 0 ? limit : machine;
}

int size() {
    const int limit = scopedLimit.load(std::memory_order_relaxed);
    const int cap = largestSize();
    const bool fits = limit > 0 ? scopedFits.load(std::memory_order_relaxed) : !environmentFixesTeam();
    if (!fits || cap <= 1)
        return cap;
    return QxFreeProcessors::teamOnFreeProcessors(cap, maskProcessors(), QxFreeProcessors::recentlyBusy());
}

ScopedLimit::ScopedLimit(int threads, Fit fit)
    : previous_(scopedLimit.load(std::memory_order_relaxed)),
      previousFits_(scopedFits.load(std::memory_order_relaxed)),
      control_(new oneapi::tbb::global_control(oneapi::tbb::global_control::max_allowed_parallelism,
                                               static_cast<std::size_t>(std::max(1, threads)))) {
    scopedFits.store(fit == Fit::toFreeProcessors, std::memory_order_relaxed);
    scopedLimit.store(std::max(1, threads), std::memory_order_relaxed);
}

ScopedLimit::~ScopedLimit() {
    scopedLimit.store(previous_, std::memory_order_relaxed);
    scopedFits.store(previousFits_, std::memory_order_relaxed);
    delete static_cast<oneapi::tbb::global_control*>(control_);
}

} // namespace QxParallelTeam

namespace QxParallelFor::detail {

oneapi::tbb::task_arena& arenaOf(int threads) {
    constexpr int kKept = 256;
    static std::mutex made;
    static oneapi::tbb::task_arena* arenas[kKept] = {};
    const int size = std::clamp(threads, 1, kKept - 1);
    const std::lock_guard<std::mutex> lock(made);
    if (arenas[size] == nullptr)
        arenas[size] = new oneapi::tbb::task_arena(size); // kept: see the declaration
    return *arenas[size];
}

} // namespace QxParallelFor::detail
