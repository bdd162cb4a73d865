#pragma once
// The memory a piece of big work may still take. Linux overcommits: an
// allocation past what the machine has succeeds, and the kernel's
// out-of-memory killer ends the process later, losing the user's unsaved
// work, instead of any std::bad_alloc reaching a command. So work whose size
// its input decides (a read, a subdivision, a boolean, a render, a decoded
// picture) estimates its footprint from the measured bytes per element of
// what it builds and asks here first; past what is available it refuses
// before allocating, naming both sizes.
//
// Available is the least of: the kernel's MemAvailable, the room left under
// the memory limits of the process's control groups and their ancestors
// (cgroup v2's memory.max, v1's memory.limit_in_bytes, found through
// /proc/self/mountinfo in either layout or both; page cache the kernel can
// drop is not counted as used), and the room left under the address-space
// limit (RLIMIT_AS), less a reserve for the rest of the program (the
// interface, the drawing, the undo of the work).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace QxMemoryBudget {

// Bytes kept back from what is available for the rest of the program.
inline constexpr std::uint64_t kReserveBytes = std::uint64_t{256} << 20;

// Bytes the process may still allocate for one piece of work, the reserve
// taken off; 0 when nothing is left.
std::uint64_t availableBytes();

// As availableBytes(), with /proc and the cgroup file systems read under
// `root` ("" for the machine's own; a made-up machine in tests). The
// address-space limit is the process's own either way.
std::uint64_t availableBytesUnder(const std::string& root);

// The least room under the memory limits of the process's cgroups (v1 and
// v2) as the files under `root` say; the largest value when none is set.
std::uint64_t cgroupRoomUnder(const std::string& root);

// True when `bytes` more fit in `availableBytes()`.
bool fits(std::uint64_t bytes);

// `count` elements of `bytesEach`, saturated rather than wrapped.
std::uint64_t bytesFor(std::uint64_t count, std::uint64_t bytesEach);

// a + b, saturated rather than wrapped.
std::uint64_t bytesPlus(std::uint64_t a, std::uint64_t b);

// The MemAvailable line of a /proc/meminfo text, in bytes.
std::optional<std::uint64_t> memAvailableIn(std::string_view meminfo);

// A cgroup v2 memory.max text in bytes; nothing for "max" or damage.
std::optional<std::uint64_t> cgroupLimitIn(std::string_view memoryMax);

// The room under `limit` once `used` is taken; 0 when used passes it.
std::uint64_t roomUnder(std::uint64_t limit, std::uint64_t used);

// While it lives, `availableBytes()` answers `bytes` (tests of the checks
// that must refuse; benchmarks). Nests; not for use from two threads at once.
class ScopedAvailable {
public:
    explicit ScopedAvailable(std::uint64_t bytes);
    ~ScopedAvailable();
    ScopedAvailable(const ScopedAvailable&) = delete;
    ScopedAvailable& operator=(const ScopedAvailable&) = delete;

private:
    std::int64_t previous_;
};

} // namespace QxMemoryBudget

#include <string>

namespace QxMemoryBudget {

// "メモリが不足しています。必要なメモリは 1234 MB、使えるメモリは 567 MB です。"
std::u16string refusalMessage(std::uint64_t askedBytes, std::uint64_t availableBytes);

} // namespace QxMemoryBudget
