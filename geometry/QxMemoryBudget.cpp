#include "geometry/QxMemoryBudget.h"

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

namespace QxMemoryBudget {
namespace {

constexpr std::uint64_t kUnlimited = std::numeric_limits<std::uint64_t>::max();

std::atomic<std::int64_t> override{-1};

std::string fileText(const std::string& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::optional<std::uint64_t> numberIn(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.remove_suffix(1);
    std::uint64_t value = 0;
    const auto [next, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || next != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

// The least room under memory.max of the process's cgroup and its ancestors.
std::uint64_t cgroupRoom() {
    const std::string membership = fileText("/proc/self/cgroup");
    const std::size_t at = membership.find("0::");
    if (at == std::string::npos)
        return kUnlimited;
    std::string path = membership.substr(at + 3);
    path = path.substr(0, path.find('\n'));
    std::uint64_t room = kUnlimited;
    for (;;) {
        const std::string folder = "/sys/fs/cgroup" + path;
        if (const std::optional<std::uint64_t> limit = cgroupLimitIn(fileText(folder + "/memory.max"))) {
            const std::uint64_t used = numberIn(fileText(folder + "/memory.current")).value_or(0);
            room = std::min(room, roomUnder(*limit, used));
        }
        if (path.empty() || path == "/")
            break;
        path = path.substr(0, path.rfind('/'));
    }
    return room;
}

// The room under the address-space limit, from the process's mapped size.
std::uint64_t addressSpaceRoom() {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return kUnlimited;
    const std::string status = fileText("/proc/self/status");
    const std::size_t at = status.find("VmSize:");
    std::uint64_t usedKb = 0;
    if (at != std::string::npos) {
        std::string_view line = std::string_view(status).substr(at + 7);
        line = line.substr(0, line.find('\n'));
        const std::size_t first = line.find_first_not_of(' ');
        if (first != std::string_view::npos) {
            line = line.substr(first);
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
    if (error != std::errc() || next == line.data() || std::string_view(next, line.data() + line.size() - next) != " kB")
        return std::nullopt;
    return bytesFor(kb, 1024);
}

std::optional<std::uint64_t> cgroupLimitIn(std::string_view memoryMax) {
    return numberIn(memoryMax);
}

std::uint64_t roomUnder(std::uint64_t limit, std::uint64_t used) {
    return used >= limit ? 0 : limit - used;
}

std::uint64_t bytesFor(std::uint64_t count, std::uint64_t bytesEach) {
    if (bytesEach != 0 && count > kUnlimited / bytesEach)
        return kUnlimited;
    return count * bytesEach;
}

std::uint64_t availableBytes() {
    const std::int64_t forced = override.load(std::memory_order_relaxed);
    if (forced >= 0)
        return static_cast<std::uint64_t>(forced);
    std::uint64_t room = memAvailableIn(fileText("/proc/meminfo")).value_or(kUnlimited);
    room = std::min(room, cgroupRoom());
    room = std::min(room, addressSpaceRoom());
    return roomUnder(room, kReserveBytes);
}

bool fits(std::uint64_t bytes) {
    return bytes <= availableBytes();
}

ScopedAvailable::ScopedAvailable(std::uint64_t bytes) : previous_(override.load(std::memory_order_relaxed)) {
    override.store(static_cast<std::int64_t>(std::min<std::uint64_t>(bytes, std::numeric_limits<std::int64_t>::max())),
                   std::memory_order_relaxed);
}

ScopedAvailable::~ScopedAvailable() {
    override.store(previous_, std::memory_order_relaxed);
}

} // namespace QxMemoryBudget

namespace QxMemoryBudget {

std::u16string refusalMessage(std::uint64_t askedBytes, std::uint64_t available) {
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
