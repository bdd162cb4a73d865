// The memory big work may still take: the kernel's, the cgroup's and the
// address space's readings, and the refusal's text.
#include "geometry/QxMemoryBudget.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdint>

namespace {

// An unreadable figure comes back as an empty optional rather than as 0, so a caller can tell an
// unknown amount from no memory at all.
TEST(MemoryBudget, ReadsTheKernelAndCgroupTexts) {
    EXPECT_EQ(QxMemoryBudget::memAvailableIn("MemTotal:       24000000 kB\nMemFree:  100 kB\nMemAvailable:   "
                                             "23000000 kB\nBuffers: 1 kB\n"),
              std::uint64_t{23000000} * 1024);
    // In turn: no text, no such key, the key without a number, and a unit other than kB.
    for (const char* damaged : {"", "MemTotal: 5 kB\n", "MemAvailable: kB\n", "MemAvailable: 12 MB\n"})
        EXPECT_FALSE(QxMemoryBudget::memAvailableIn(damaged).has_value()) << '"' << damaged << '"';
    EXPECT_EQ(QxMemoryBudget::cgroupLimitIn("1073741824\n"), std::uint64_t{1} << 30);
    EXPECT_FALSE(QxMemoryBudget::cgroupLimitIn("max\n").has_value()) << "no limit";
    EXPECT_FALSE(QxMemoryBudget::cgroupLimitIn("").has_value()) << "no file";
    EXPECT_EQ(QxMemoryBudget::roomUnder(100, 30), 70u);
    EXPECT_EQ(QxMemoryBudget::roomUnder(100, 130), 0u) << "used past the limit leaves nothing";
    // The product passes 64 bits. Wrapped, 2^62 * 1000 would come out as 0 and seem to fit any
    // budget, so the result stays at the largest value.
    EXPECT_EQ(QxMemoryBudget::bytesFor(std::uint64_t{1} << 62, 1000), ~std::uint64_t{0}) << "saturates";
    EXPECT_EQ(QxMemoryBudget::bytesPlus(30, 70), 100u);
    // The plain sum here would wrap to exactly 0.
    EXPECT_EQ(QxMemoryBudget::bytesPlus(~std::uint64_t{0} - 5, 6), ~std::uint64_t{0})
        << "saturates";
}

TEST(MemoryBudget, AnAddressSpaceLimitCutsWhatIsAvailable) {
    // The limit belongs to the whole process, so the old one is kept and put back.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &saved), 0);
    const std::uint64_t unlimited = QxMemoryBudget::availableBytes();
    EXPECT_GT(unlimited, 0u);
    // Under a sanitizer the process maps terabytes of shadow: a limit just
    // above what is mapped now leaves little room.
    rlimit tight = saved;
    // A soft limit may not exceed the hard one, so 2^46 bytes (64 TiB) is lowered to the hard
    // limit where that is smaller.
    tight.rlim_cur = saved.rlim_max == RLIM_INFINITY ? rlim_t{1} << 46 : std::min<rlim_t>(saved.rlim_max, rlim_t{1} << 46);
    ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
    const std::uint64_t limited = QxMemoryBudget::availableBytes();
    // Restored before the expectation, so that the reporting and later tests run under the
    // original limit.
    ASSERT_EQ(setrlimit(RLIMIT_AS, &saved), 0);
    EXPECT_LT(limited, static_cast<std::uint64_t>(tight.rlim_cur)) << "the mapped size is taken off";
}

TEST(MemoryBudget, AScopedFigureAnswersAndEnds) {
    {
        const QxMemoryBudget::ScopedAvailable small(1000);
        EXPECT_EQ(QxMemoryBudget::availableBytes(), 1000u);
        EXPECT_TRUE(QxMemoryBudget::fits(1000));
        EXPECT_FALSE(QxMemoryBudget::fits(1001));
        {
            // Scoped figures nest: the inner 0 hides the outer 1000, and its end brings back 1000,
            // not the real reading.
            const QxMemoryBudget::ScopedAvailable none(0);
            EXPECT_FALSE(QxMemoryBudget::fits(1));
        }
        EXPECT_EQ(QxMemoryBudget::availableBytes(), 1000u);
    }
    EXPECT_TRUE(QxMemoryBudget::fits(1));
}

TEST(MemoryBudget, TheRefusalNamesBothSizes) {
    // Sizes are shown in units of 2^20 bytes: 33 * 1024 = 33792 and 22 * 1024 = 22528.
    EXPECT_EQ(QxMemoryBudget::refusalMessage(std::uint64_t{33} << 30, std::uint64_t{22} << 30),
              u"メモリが不足しています。必要なメモリは 33792 MB、使えるメモリは 22528 MB です。");
    EXPECT_EQ(QxMemoryBudget::refusalMessage(1, 0), u"メモリが不足しています。必要なメモリは 1 MB、使えるメモリは 0 MB です。")
        << "a part megabyte counts whole";
}

} // namespace
