#include "geometry/QxFreeProcessors.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <mutex>

namespace QxFreeProcessors {
namespace {

enum class Line { notCpu, otherCpu, counted };

// Adds the busy ticks of one /proc/stat line when it is a "cpuN" line of a
// processor in `mask` ("cpu " is the machine's total and counts for none).
Line addLine(std::string_view line, const cpu_set_t& mask, std::int64_t& busy) {
    if (line.substr(0, 3) != "cpu")
        return Line::notCpu;
    const char* at = line.data() + 3;
    const char* const end = line.data() + line.size();
    int processor = 0;
    const auto [afterNumber, numberError] = std::from_chars(at, end, processor);
    if (numberError != std::errc() || processor < 0 || processor >= CPU_SETSIZE ||
        !CPU_ISSET(static_cast<unsigned>(processor), &mask))
        return Line::otherCpu;
    at = afterNumber;
    // user nice system idle iowait irq softirq steal (guest time is in user)
    constexpr bool kBusy[] = {true, true, true, false, false, true, true, true};
    std::int64_t sum = 0;
    for (const bool counts : kBusy) {
        while (at != end && *at == ' ')
            ++at;
        std::int64_t ticks = 0;
        const auto [next, error] = std::from_chars(at, end, ticks);
        if (error != std::errc())
            break; // an older kernel's shorter line: what it has
        if (counts)
            sum += ticks;
        at = next;
    }
    busy += sum;
    return Line::counted;
}

std::int64_t nanoseconds(clockid_t clock) {
    timespec now{};
    if (clock_gettime(clock, &now) != 0)
        return -1;
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// The mask's busy ticks now, read from /proc/stat in pieces into a buffer of
// the stack; nothing when the file cannot be read or names none of them.
std::optional<std::int64_t> readBusyTicks(const cpu_set_t& mask) {
    const int file = ::open("/proc/stat", O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return std::nullopt;
    char buffer[4096];
    std::size_t held = 0;
    std::int64_t busy = 0;
    bool any = false;
    bool done = false;
    while (!done) {
        const ssize_t got = ::read(file, buffer + held, sizeof buffer - held);
        if (got <= 0)
            break;
        held += static_cast<std::size_t>(got);
        std::size_t start = 0;
        for (std::size_t i = 0; i < held && !done; ++i) {
            if (buffer[i] != '\n')
                continue;
            const Line line = addLine(std::string_view(buffer + start, i - start), mask, busy);
            any = any || line == Line::counted;
            done = line == Line::notCpu; // the processors' lines come first
            start = i + 1;
        }
        if (start == 0 && held == sizeof buffer)
            break; // a line longer than the buffer: no processor line is
        std::copy(buffer + start, buffer + held, buffer);
        held -= start;
    }
    ::close(file);
    if (!any)
        return std::nullopt;
    return busy;
}

// The run-queue wait of every thread of the process now, summed from each
// thread's schedstat file (a directory listing and small reads into buffers
// of the stack); nothing when the listing cannot be read.
std::optional<std::int64_t> readProcessWaitNs() {
    const int folder = ::open("/proc/self/task", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return std::nullopt;
    struct LinuxDirent64 {
        std::uint64_t inode;
        std::int64_t offset;
        unsigned short length;
        unsigned char type;
        char name[1];
    };
    alignas(8) char entries[4096];
    std::int64_t total = 0;
    bool any = false;
    for (;;) {
        const long got = ::syscall(SYS_getdents64, folder, entries, sizeof entries);
        if (got <= 0)
            break;
        for (long at = 0; at < got;) {
            const auto* entry = reinterpret_cast<const LinuxDirent64*>(entries + at);
            at += entry->length;
            if (entry->name[0] < '0' || entry->name[0] > '9')
                continue;
            char path[64];
            std::size_t length = 0;
            for (const char* c = entry->name; *c != '\0' && length + 11 < sizeof path; ++c)
                path[length++] = *c;
            for (const char* c = "/schedstat"; *c != '\0'; ++c)
                path[length++] = *c;
            path[length] = '\0';
            const int file = ::openat(folder, path, O_RDONLY | O_CLOEXEC);
            if (file < 0)
                continue; // a thread that has just ended
            char text[128];
            const ssize_t read = ::read(file, text, sizeof text);
            ::close(file);
            if (read <= 0)
                continue;
            if (const std::optional<std::int64_t> wait =
                    runQueueWaitNs(std::string_view(text, static_cast<std::size_t>(read)))) {
                total += *wait;
                any = true;
            }
        }
    }
    ::close(folder);
    if (!any)
        return std::nullopt;
    return total;
}

struct Reading {
    std::mutex taking;
    bool started = false;
    cpu_set_t mask{};
    std::int64_t ticksPerSecond = 100;
    std::int64_t wallNs = 0;
    std::int64_t busyTicks = 0;
    std::int64_t ownCpuNs = 0;
    std::int64_t ownWaitNs = 0;
    std::atomic<std::int64_t> nextNs{0};
    std::atomic<std::int64_t> othersMilli{0}; // thousandths of a processor
};

Reading& reading() {
    static Reading shared;
    return shared;
}

// A new reading against the previous one (under `r.taking`).
void takeReading(Reading& r, std::int64_t nowNs) {
    if (!r.started) {
        r.started = true;
        CPU_ZERO(&r.mask);
        if (sched_getaffinity(0, sizeof r.mask, &r.mask) != 0)
            CPU_ZERO(&r.mask);
        const long ticks = sysconf(_SC_CLK_TCK);
        r.ticksPerSecond = ticks > 0 ? ticks : 100;
    }
    const std::optional<std::int64_t> busy = readBusyTicks(r.mask);
    const std::int64_t ownNs = nanoseconds(CLOCK_PROCESS_CPUTIME_ID);
    if (!busy || ownNs < 0) {
        // Nothing to read: the team is never cut.
        r.nextNs.store(INT64_MAX, std::memory_order_relaxed);
        return;
    }
    // Without schedstat files (a kernel without them) waits count as none.
    const std::int64_t waitNs = readProcessWaitNs().value_or(0);
    if (r.wallNs > 0) {
        // A thread that ended since takes its waits with it: never below 0.
        const std::int64_t waited = std::max<std::int64_t>(waitNs - r.ownWaitNs, 0);
        const double others = othersBusy(*busy - r.busyTicks, r.ticksPerSecond, ownNs - r.ownCpuNs,
                                         waited, nowNs - r.wallNs);
        r.othersMilli.store(std::llround(others * 1000.0), std::memory_order_relaxed);
    }
    r.wallNs = nowNs;
    r.busyTicks = *busy;
    r.ownCpuNs = ownNs;
    r.ownWaitNs = waitNs;
    r.nextNs.store(nowNs + kReadingNs, std::memory_order_relaxed);
}

} // namespace

std::optional<std::int64_t> busyTicks(std::string_view procStat, const cpu_set_t& mask) {
    std::int64_t busy = 0;
    bool any = false;
    while (!procStat.empty()) {
        const std::size_t newline = procStat.find('\n');
        const std::string_view line = procStat.substr(0, newline);
        const Line kind = addLine(line, mask, busy);
        if (kind == Line::notCpu)
            break;
        any = any || kind == Line::counted;
        if (newline == std::string_view::npos)
            break;
        procStat.remove_prefix(newline + 1);
    }
    if (!any)
        return std::nullopt;
    return busy;
}

std::optional<std::int64_t> runQueueWaitNs(std::string_view schedstat) {
    const char* at = schedstat.data();
    const char* const end = at + schedstat.size();
    std::int64_t numbers[2] = {0, 0};
    for (std::int64_t& number : numbers) {
        while (at != end && *at == ' ')
            ++at;
        const auto [next, error] = std::from_chars(at, end, number);
        if (error != std::errc() || number < 0)
            return std::nullopt;
        at = next;
    }
    if (at != end && *at != ' ' && *at != '\n')
        return std::nullopt;
    return numbers[1];
}

double othersBusy(std::int64_t busyTicksGained, std::int64_t ticksPerSecond, std::int64_t ownCpuNs,
                  std::int64_t ownWaitNs, std::int64_t wallNs) {
    if (wallNs <= 0 || ticksPerSecond <= 0)
        return 0.0;
    const double busySeconds = static_cast<double>(busyTicksGained) / static_cast<double>(ticksPerSecond);
    const double ownSeconds = static_cast<double>(ownCpuNs) * 1e-9;
    const double waitSeconds = static_cast<double>(std::max<std::int64_t>(ownWaitNs, 0)) * 1e-9;
    return std::max(0.0, (busySeconds - ownSeconds + waitSeconds) / (static_cast<double>(wallNs) * 1e-9));
}

int teamOnFreeProcessors(int cap, int processors, double othersBusy) {
    const double free = static_cast<double>(processors) - std::max(0.0, othersBusy);
    if (free < 0.5) // every thread shares a core: each adds its share
        return std::clamp(cap, 1, std::max(processors, 1));
    const long whole = std::lround(std::max(free, 0.0));
    return static_cast<int>(std::clamp<long>(whole, 1, std::max(cap, 1)));
}

double recentlyBusy() {
    Reading& r = reading();
    const std::int64_t nowNs = nanoseconds(CLOCK_MONOTONIC);
    if (nowNs >= r.nextNs.load(std::memory_order_relaxed)) {
        const std::unique_lock lock(r.taking, std::try_to_lock);
        if (lock.owns_lock() && nowNs >= r.nextNs.load(std::memory_order_relaxed))
            takeReading(r, nowNs);
    }
    return static_cast<double>(r.othersMilli.load(std::memory_order_relaxed)) / 1000.0;
}

} // namespace QxFreeProcessors
