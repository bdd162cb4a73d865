// The kept large blocks: a freed block serves the next array that fits it,
// and holds no more resident pages than that array asks for.
#include "geometry/QxLargeBlockCache.h"
#include "geometry/QxUninitialisedVector.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t kLargeBlockTestMiB = std::size_t{1} << 20;

// Resident pages of [p, p + bytes), both ends on page borders.
std::size_t largeBlockTestResidentPages(const unsigned char* p, std::size_t bytes) {
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> resident(bytes / page);
    if (::mincore(const_cast<unsigned char*>(p), bytes, resident.data()) != 0)
        return static_cast<std::size_t>(-1);
    std::size_t count = 0;
    for (unsigned char r : resident)
        count += r & 1;
    return count;
}

TEST(QxLargeBlockCache, KeptBlockServesASmallerArrayWithItsOwnPagesOnly) {
    // A 16 MiB block, written in full, then arrays that fit it: their own
    // part stays in place, the rest of the block is given back.
    struct Case {
        std::size_t firstMiB;
        std::size_t laterMiB;
    };
    const Case cases[] = {{16, 10}, {16, 16}, {24, 13}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.laterMiB);
        qx_large_blocks::releaseKept();
        const std::size_t first = c.firstMiB * kLargeBlockTestMiB;
        const std::size_t later = c.laterMiB * kLargeBlockTestMiB;
        // Blocks come in whole huge pages.
        const std::size_t own = (c.laterMiB + 1) / 2 * 2 * kLargeBlockTestMiB;
        const unsigned char* at = nullptr;
        {
            QxUninitialisedVector<unsigned char> array(first);
            std::memset(array.data(), 1, array.size());
            at = array.data();
        }
        EXPECT_EQ(qx_large_blocks::keptBytesNow(), first);
        QxUninitialisedVector<unsigned char> array(later);
        ASSERT_EQ(array.data(), at);
        EXPECT_EQ(qx_large_blocks::keptBytesNow(), 0u);
        const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        EXPECT_EQ(largeBlockTestResidentPages(at + own, first - own), 0u);
        EXPECT_EQ(largeBlockTestResidentPages(at, own), own / page);
        std::memset(array.data(), 2, array.size());
        EXPECT_EQ(array[later - 1], 2);
        array = {};
        qx_large_blocks::releaseKept();
    }
}

// Blocks at and past the heap's own mapping size, and one just below it:
// each starts on a huge page and serves an array that fits it once kept; a
// block of its own mapping leaves the address space when given back (a
// smaller one goes back to the heap, which may keep it).
TEST(QxLargeBlockCache, LargestBlocksAreMappingsGivenBackWhole) {
    struct Case {
        std::size_t firstMiB;
        std::size_t laterMiB;
        bool ownMapping;
    };
    const Case cases[] = {{40, 24, true}, {32, 17, true}, {30, 16, false}};
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstMiB);
        qx_large_blocks::releaseKept();
        const std::size_t first = c.firstMiB * kLargeBlockTestMiB;
        const unsigned char* at = nullptr;
        {
            QxUninitialisedVector<unsigned char> array(first);
            std::memset(array.data(), 1, array.size());
            at = array.data();
        }
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(at) % (2 * kLargeBlockTestMiB), 0u);
        EXPECT_EQ(qx_large_blocks::keptBytesNow(), first);
        // The memory counters add the mappings the heap does not see.
        EXPECT_EQ(qx_large_blocks::mappedBytesNow(), c.ownMapping ? first : 0u);
        {
            QxUninitialisedVector<unsigned char> array(c.laterMiB * kLargeBlockTestMiB);
            ASSERT_EQ(array.data(), at);
            array.back() = 3;
        }
        EXPECT_EQ(qx_large_blocks::keptBytesNow(), first);
        qx_large_blocks::releaseKept();
        EXPECT_EQ(qx_large_blocks::keptBytesNow(), 0u);
        EXPECT_EQ(qx_large_blocks::mappedBytesNow(), 0u);
        if (c.ownMapping) {
            std::vector<unsigned char> resident(first / page);
            EXPECT_NE(::mincore(const_cast<unsigned char*>(at), first, resident.data()), 0);
        }
    }
}

} // namespace
