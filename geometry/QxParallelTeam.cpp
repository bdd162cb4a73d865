#include "geometry/QxParallelTeam.h"

#include <omp.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>

namespace QxParallelTeam {
namespace {

// How long one reading of the machine's load serves: reading it costs a few
// microseconds, a region may last less.
constexpr std::int64_t kReadingLifeNs = 20'000'000;

// Runnable threads besides the caller, or -1 when the kernel does not say.
int readRunnableElsewhere() {
    std::FILE* file = std::fopen("/proc/loadavg", "re");
    if (file == nullptr)
        return -1;
    char text[128];
    const std::size_t length = std::fread(text, 1, sizeof text, file);
    std::fclose(file);
    const std::optional<int> runnable = runnableInLoadAverage(std::string_view(text, length));
    return runnable ? std::max(0, *runnable - 1) : -1;
}

std::int64_t teamClockNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// When the reading was taken; 0 before the first.
std::atomic<std::int64_t> readingTakenAt{0};
std::atomic<int> runnableElsewhereReading{0};

} // namespace

int teamSize(int limit, int processors, int runnableElsewhere) {
    if (limit <= 1 || processors <= 1)
        return 1;
    const int free = processors - std::max(0, runnableElsewhere);
    return std::clamp(free, 1, limit);
}

std::optional<int> runnableInLoadAverage(std::string_view text) {
    // Three averages, then "runnable/total".
    std::size_t at = 0;
    for (int field = 0; field < 3; ++field) {
        at = text.find(' ', at);
        if (at == std::string_view::npos)
            return std::nullopt;
        at = text.find_first_not_of(' ', at);
        if (at == std::string_view::npos)
            return std::nullopt;
    }
    int runnable = 0;
    const char* begin = text.data() + at;
    const char* end = text.data() + text.size();
    const auto [next, error] = std::from_chars(begin, end, runnable);
    if (error != std::errc() || next == begin || next == end || *next != '/' || runnable < 0)
        return std::nullopt;
    return runnable;
}

int size() {
    const int limit = omp_get_max_threads();
    if (limit <= 1)
        return 1;
    const std::int64_t now = teamClockNs();
    const std::int64_t takenAt = readingTakenAt.load(std::memory_order_relaxed);
    if (takenAt == 0 || now - takenAt > kReadingLifeNs) {
        readingTakenAt.store(now, std::memory_order_relaxed);
        runnableElsewhereReading.store(readRunnableElsewhere(), std::memory_order_relaxed);
    }
    const int runnableElsewhere = runnableElsewhereReading.load(std::memory_order_relaxed);
    if (runnableElsewhere < 0)
        return limit;
    return teamSize(limit, omp_get_num_procs(), runnableElsewhere);
}

} // namespace QxParallelTeam
