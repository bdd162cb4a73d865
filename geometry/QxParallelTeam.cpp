#include "geometry/QxParallelTeam.h"
#include "geometry/QxParallelFor.h"
#include "geometry/QxCgroupFolders.h"

#include <oneapi/tbb/global_control.h>

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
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

// How many of `wanted` threads can start now, at most: each started one
// waits until all have been tried, then they end.
int startableThreads(int wanted) {
    std::mutex mutex;
    std::condition_variable tried;
    bool done = false;
    std::vector<std::thread> threads;
    try {
        threads.reserve(static_cast<std::size_t>(wanted));
        for (int i = 0; i < wanted; ++i) {
            threads.emplace_back([&] {
                std::unique_lock lock(mutex);
                tried.wait(lock, [&] { return done; });
            });
        }
    } catch (const std::system_error&) {
        // No room for another thread: the team is what started.
    } catch (const std::bad_alloc&) {
    }
    {
        const std::lock_guard lock(mutex);
        done = true;
    }
    tried.notify_all();
    for (std::thread& thread : threads)
        thread.join();
    return static_cast<int>(threads.size());
}

// One pass whose `threads` pieces wait for each other (a second at most), so
// that the scheduler starts its workers here, on the calling thread's demand.
void startWorkers(int threads) {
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
    } catch (const std::exception&) {
        // A worker that could not start: the pass ran on the others, and the
        // scheduler never tries that worker again.
    }
}

// The machine's share of the process, worked out once; the scheduler is held
// to it so that its workers never outnumber what the process may run on.
// oneTBB ends the program when a worker cannot start a further worker, and a
// slot that failed once stays empty; so every worker is started here, once,
// after checking that as many threads can start, and the team is cut to
// those (down to the calling thread alone). Afterwards no pass starts a
// thread.
int machineSize() {
    static const int size = [] {
        const int usable = usableProcessors(affinityProcessors(), cgroupQuotaCoresUnder(""), environmentLimit());
        const int team = 1 + startableThreads(usable - 1);
        static const oneapi::tbb::global_control control(oneapi::tbb::global_control::max_allowed_parallelism,
                                                         static_cast<std::size_t>(team));
        if (team > 1)
            startWorkers(team);
        return team;
    }();
    return size;
}

std::atomic<int> scopedLimit{0};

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

int size() {
    const int limit = scopedLimit.load(std::memory_order_relaxed);
    const int machine = machineSize();
    return limit > 0 ? limit : machine;
}

ScopedLimit::ScopedLimit(int threads)
    : previous_(scopedLimit.load(std::memory_order_relaxed)),
      control_(new oneapi::tbb::global_control(oneapi::tbb::global_control::max_allowed_parallelism,
                                               static_cast<std::size_t>(std::max(1, threads)))) {
    scopedLimit.store(std::max(1, threads), std::memory_order_relaxed);
}

ScopedLimit::~ScopedLimit() {
    scopedLimit.store(previous_, std::memory_order_relaxed);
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
