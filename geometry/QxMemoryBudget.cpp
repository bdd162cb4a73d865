/*
 * Estimates how many more bytes the process can use, so that a large request can be refused before
 * it is made. The estimate is the smallest of the system's available memory, the room under the
 * cgroup limits and the room under the address-space limit, less a fixed reserve. A source that
 * gives no usable limit counts as unlimited and leaves the decision to the others. Sizes saturate
 * instead of wrapping, and a scoped override can replace the measured figure for the whole
 * process.
 */
#include "geometry/QxMemoryBudget.h"
#include "geometry/QxCgroupFolders.h"

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <limits>
#include <string>

namespace QxMemoryBudget {
namespace {

// Stands for "no limit" and is neutral in std::min, so sources can be combined without special
// cases.
constexpr std::uint64_t kUnlimited = std::numeric_limits<std::uint64_t>::max();

// Negative means measure; zero or more is returned by availableBytes as it stands. Relaxed access
// is enough because no other data depends on this value.
std::atomic<std::int64_t> override{-1};

using QxCgroupFolders::fileText;

// Accepts only a whole decimal number with optional trailing spaces or newlines. "1048576\n" gives
// 1048576, while "max\n", empty text, "12 34" and a value beyond 64 bits give nothing.
std::optional<std::uint64_t> numberIn(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.remove_suffix(1);
    std::uint64_t value = 0;
    const auto [next, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || next != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

// cgroup v1 writes a group without a limit as the largest page-aligned
// counter (9223372036854771712 with 4 KiB pages); anything this large is none.
constexpr std::uint64_t kCgroupV1Unlimited = std::uint64_t{1} << 62;

// The room under one group's limit, its reclaimable page cache (file pages
// not used lately, which the kernel drops before it kills) not counted as
// used.
std::uint64_t groupRoom(std::uint64_t limit, const std::string& usedText, const std::string& stat,
                        std::string_view cacheKey) {
    // Usage that cannot be parsed counts as 0, so the whole limit is then taken as room.
    const std::uint64_t used = numberIn(usedText).value_or(0);
    const std::uint64_t cache = QxCgroupFolders::statValue(stat, cacheKey);
    // With a limit of 200, usage of 100 and cache of 30, the room is 200 - 70 = 130. The
    // comparison keeps the unsigned subtraction from wrapping if the cache figure is the larger.
    return roomUnder(limit, used > cache ? used - cache : 0);
}

} // namespace

std::uint64_t cgroupRoomUnder(const std::string& root) {
    const QxCgroupFolders::Layout layout = QxCgroupFolders::layoutUnder(root);
    std::uint64_t room = kUnlimited;
    // The tightest of the listed groups decides. A v2 group without a limit holds "max", which
    // does not parse, so the group is skipped.
    for (const std::string& folder : layout.v2.folders) {
        if (const std::optional<std::uint64_t> limit = cgroupLimitIn(fileText(folder + "/memory.max")))
            room = std::min(room, groupRoom(*limit, fileText(folder + "/memory.current"),
                                            fileText(folder + "/memory.stat"), "inactive_file"));
    }
    // In v1 the total_ counters include child groups, as the usage figure does in a hierarchy.
    for (const std::string& folder : layout.v1Memory.folders) {
        const std::optional<std::uint64_t> limit = numberIn(fileText(folder + "/memory.limit_in_bytes"));
        if (limit && *limit < kCgroupV1Unlimited)
            room = std::min(room, groupRoom(*limit, fileText(folder + "/memory.usage_in_bytes"),
                                            fileText(folder + "/memory.stat"), "total_inactive_file"));
    }
    return room;
}

namespace {

// The room under the address-space limit, from the process's mapped size.
std::uint64_t addressSpaceRoom() {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return kUnlimited;
    const std::string status = fileText("/proc/self/status");
    const std::size_t at = status.find("VmSize:");
    // Stays 0 when the size line is missing or unreadable, which leaves the full limit as room.
    std::uint64_t usedKb = 0;
    if (at != std::string::npos) {
        std::string_view line = std::string_view(status).substr(at + 7);
        line = line.substr(0, line.find('\n'));
        // "VmSize:\t  123456 kB": a tab, then spaces.
        const std::size_t first = line.find_first_not_of(" \t");
        if (first != std::string_view::npos) {
            line = line.substr(first);
            // Parsing stops at the space before "kB", so 123456 kB becomes 126418944 bytes below.
            std::from_chars(line.data(), line.data() + line.size(), usedKb);
        }
    }
    return roomUnder(limit.rlim_cur, usedKb * 1024);
}

} // namespace

std::optional<std::uint64_t> memAvailableIn(std::string_view meminfo) {
    const std::size_t at = meminfo.find("MemAvailable:");
    if (at == std::string_view::npos)
        return std::nullopt;
    std::string_view line = meminfo.substr(at + 13);
    line = line.substr(0, line.find('\n'));
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return std::nullopt;
    line = line.substr(first);
    std::uint64_t kb = 0;
    const auto [next, error] = std::from_chars(line.data(), line.data() + line.size(), kb);
    // Digits must be followed by exactly " kB", since the result is scaled on that assumption:
    // "2048 kB" gives 2097152 bytes.
    if (error != std::errc() || next == line.data() || std::string_view(next, line.data() + line.size() - next) != " kB")
        return std::nullopt;
    return bytesFor(kb, 1024);
}

std::optional<std::uint64_t> cgroupLimitIn(std::string_view memoryMax) {
    return numberIn(memoryMax);
}

// Returns 0 once the limit is reached or passed, where a plain unsigned subtraction would wrap to
// a huge room.
std::uint64_t roomUnder(std::uint64_t limit, std::uint64_t used) {
    return used >= limit ? 0 : limit - used;
}

std::uint64_t bytesFor(std::uint64_t count, std::uint64_t bytesEach) {
    // Dividing first detects overflow without causing it: 2^61 elements of 8 bytes would wrap to 0
    // and seem to fit. The zero test also guards the division.
    if (bytesEach != 0 && count > kUnlimited / bytesEach)
        return kUnlimited;
    return count * bytesEach;
}

std::uint64_t bytesPlus(std::uint64_t a, std::uint64_t b) {
    return b > kUnlimited - a ? kUnlimited : a + b;
}

// A forced figure is returned without taking off the reserve. Otherwise the sources are read again
// on each call.
std::uint64_t availableBytes() {
    const std::int64_t forced = override.load(std::memory_order_relaxed);
    if (forced >= 0)
        return static_cast<std::uint64_t>(forced);
    return availableBytesUnder("");
}

// root is put before the meminfo and cgroup paths only; the address-space room comes from the
// running process whatever root is. The override is not consulted here.
std::uint64_t availableBytesUnder(const std::string& root) {
    std::uint64_t room = memAvailableIn(fileText(root + "/proc/meminfo")).value_or(kUnlimited);
    room = std::min(room, cgroupRoomUnder(root));
    room = std::min(room, addressSpaceRoom());
    return roomUnder(room, kReserveBytes);
}

// A request equal to the available figure fits. Nothing is set aside, so the answer holds only for
// the moment of the call.
bool fits(std::uint64_t bytes) {
    return bytes <= availableBytes();
}

ScopedAvailable::ScopedAvailable(std::uint64_t bytes) : previous_(override.load(std::memory_order_relaxed)) {
    // Capped at the largest signed value, because a bigger figure could turn negative and read as
    // "not forced".
    override.store(static_cast<std::int64_t>(std::min<std::uint64_t>(bytes, std::numeric_limits<std::int64_t>::max())),
                   std::memory_order_relaxed);
}

// Puts back the figure found at construction, so nested objects must be destroyed in reverse order
// of creation.
ScopedAvailable::~ScopedAvailable() {
    override.store(previous_, std::memory_order_relaxed);
}

} // namespace QxMemoryBudget

namespace QxMemoryBudget {

std::u16string refusalMessage(std::uint64_t askedBytes, std::uint64_t available) {
    // Rounds up to whole units of 2^20 bytes, so 1 byte shows as 1 and 1048577 bytes as 2.
    const auto megabytes = [](std::uint64_t bytes) {
        std::u16string text;
        for (const char c : std::to_string((bytes + (1u << 20) - 1) >> 20))
            text += static_cast<char16_t>(c);
        return text;
    };
    return u"メモリが不足しています。必要なメモリは " + megabytes(askedBytes) + u" MB、使えるメモリは " +
           megabytes(available) + u" MB です。";
}

} // namespace QxMemoryBudget
