// The subdivision step's slot maps: slot i of a request is the slot that
// one request to the pool would hand out i-th, whether the pool carves its
// granules from the start, from the middle of one, from a reserved block or
// hands out released slots first; runs of consecutive slots are kept
// compactly (runs at one distance as a start and the distance), any other
// order as a list; a cursor walks the slots in order
// from any one of them; a failing request gives back every slot it took.
#include "figures/sdiv/QxSDivSlotMap.h"

#include "geometry/QxElementPool.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <new>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

enum class PoolState { Fresh, MidGranule, Reserved, ReleasedFirst };

struct PoolCase {
    const char* name;
    std::size_t slotSize;
    PoolState state;
    std::size_t count;
    bool compact; // kept as runs rather than a list
};

void PrintTo(const PoolCase& c, std::ostream* os) {
    *os << c.name;
}

// The slots a cursor from slot `start` walks to the end of the map and
// one past it (null), against the list of the slots handed out.
void expectCursorWalk(const QxSDivSlotMap& map, const std::vector<void*>& slots,
                      std::size_t start) {
    QxSDivSlotMap::Cursor cursor(map, start);
    for (std::size_t i = start; i < slots.size(); ++i) {
        ASSERT_EQ(cursor.get(), slots[i]) << "slot " << i << " from " << start;
        cursor.advance();
    }
    EXPECT_EQ(cursor.get(), nullptr) << "past the end from " << start;
}

class SDivSlotMapPoolTest : public testing::TestWithParam<PoolCase> {};

TEST_P(SDivSlotMapPoolTest, MapsEverySlotInTheOrderOfOneRequest) {
    const PoolCase& c = GetParam();
    QxElementPool pool(c.slotSize, 8);
    std::vector<void*> before;
    if (c.state == PoolState::MidGranule) {
        for (int k = 0; k < 5; ++k) {
            before.push_back(pool.allocate());
        }
    } else if (c.state == PoolState::Reserved) {
        pool.reserve(c.count);
    } else if (c.state == PoolState::ReleasedFirst) {
        before.resize(3000);
        pool.allocate(before.size(), before.data());
        // Every seventh slot goes back: the free list hands them out first,
        // last released first.
        std::vector<void*> kept;
        for (std::size_t k = 0; k < before.size(); ++k) {
            if (k % 7 == 3) {
                QxElementPool::release(before[k]);
            } else {
                kept.push_back(before[k]);
            }
        }
        before.swap(kept);
    }
    std::vector<void*> handedOut;
    std::size_t requests = 0;
    QxSDivSlotMap map;
    map.take(c.count, pool.slotSize(), [&](std::size_t n, void** out) {
        pool.allocate(n, out);
        handedOut.insert(handedOut.end(), out, out + n);
        ++requests;
    });
    ASSERT_EQ(map.size(), c.count);
    ASSERT_EQ(handedOut.size(), c.count);
    EXPECT_EQ(map.listed(), !c.compact);
    if (c.state == PoolState::Reserved) {
        EXPECT_TRUE(map.strided()); // the granules of one block
    }
    EXPECT_GT(requests, c.count > (std::size_t{1} << 17) ? 1u : 0u);
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < c.count; ++i) {
        if (map[i] != handedOut[i]) {
            if (wrong++ == 0) {
                ADD_FAILURE() << "slot " << i << " of " << c.count;
            }
        }
    }
    EXPECT_EQ(wrong, 0u);
    for (const std::size_t start : {std::size_t{0}, std::size_t{1}, c.count / 3, c.count - 1}) {
        expectCursorWalk(map, handedOut, start);
    }
    for (void* slot : handedOut) {
        QxElementPool::release(slot);
    }
    for (void* slot : before) {
        QxElementPool::release(slot);
    }
    EXPECT_EQ(pool.liveSlots(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Pools, SDivSlotMapPoolTest,
    testing::Values(PoolCase{"EdgeRecordsFromAFreshPool", 72, PoolState::Fresh, 300001, true},
                    PoolCase{"VertexRecordsFromTheMiddleOfAGranule", 80, PoolState::MidGranule,
                             300007, true},
                    PoolCase{"FaceRecordsFromAReservedBlock", 72, PoolState::Reserved, 140000, true},
                    PoolCase{"SmallSlotsFromAFreshPool", 16, PoolState::Fresh, 70001, true},
                    PoolCase{"LargeSlotsFromAFreshPool", 400, PoolState::Fresh, 5003, true},
                    PoolCase{"AFewSlotsInOneGranule", 72, PoolState::MidGranule, 3, true},
                    PoolCase{"ReleasedSlotsFirst", 72, PoolState::ReleasedFirst, 200003, false}),
    [](const testing::TestParamInfo<PoolCase>& info) { return std::string(info.param.name); });

// Slot addresses laid out in a buffer by run lengths: a new run starts a gap
// of one slot after the previous one, or of gaps[r] slots after run r.
struct RunsCase {
    const char* name;
    std::vector<std::size_t> runs;
    bool compact;
    std::vector<std::size_t> gaps = {};
};

void PrintTo(const RunsCase& c, std::ostream* os) {
    *os << c.name;
}

class SDivSlotMapRunsTest : public testing::TestWithParam<RunsCase> {};

TEST_P(SDivSlotMapRunsTest, KeepsRunsOfOneLengthCompactAndListsTheRest) {
    const RunsCase& c = GetParam();
    constexpr std::size_t kSlot = 24;
    std::size_t count = 0;
    for (const std::size_t r : c.runs) {
        count += r;
    }
    const auto gap = [&c](std::size_t r) { return r < c.gaps.size() ? c.gaps[r] : std::size_t{1}; };
    std::size_t room = count;
    for (std::size_t r = 0; r < c.runs.size(); ++r) {
        room += gap(r);
    }
    std::vector<char> buffer(room * kSlot);
    std::vector<void*> slots;
    char* at = buffer.data();
    for (std::size_t r = 0; r < c.runs.size(); ++r) {
        for (std::size_t k = 0; k < c.runs[r]; ++k) {
            slots.push_back(at);
            at += kSlot;
        }
        at += gap(r) * kSlot;
    }
    std::size_t given = 0;
    QxSDivSlotMap map;
    map.take(count, kSlot, [&](std::size_t n, void** out) {
        for (std::size_t k = 0; k < n; ++k) {
            out[k] = slots[given++];
        }
    });
    ASSERT_EQ(map.size(), count);
    EXPECT_EQ(map.listed(), !c.compact);
    // Runs at one distance (two runs always are) keep no list of starts.
    EXPECT_EQ(map.strided(), c.compact && (c.gaps.empty() || c.runs.size() <= 2));
    for (std::size_t i = 0; i < count; ++i) {
        ASSERT_EQ(map[i], slots[i]) << "slot " << i;
    }
    for (std::size_t start = 0; start < count; ++start) {
        expectCursorWalk(map, slots, start);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, SDivSlotMapRunsTest,
    testing::Values(RunsCase{"OneRun", {40}, true}, RunsCase{"ShortFirstRun", {3, 14, 14, 14, 5}, true},
                    RunsCase{"FirstRunLongerThanTheOthers", {30, 14, 14, 14}, false},
                    RunsCase{"OneLaterRun", {4, 9}, true},
                    RunsCase{"LastRunOfOneSlot", {4, 12, 12, 1}, true},
                    RunsCase{"ALaterRunLonger", {4, 12, 12, 13, 12}, false},
                    RunsCase{"ALaterRunShorter", {4, 12, 11, 12, 12}, false},
                    RunsCase{"TheLastRunLonger", {4, 12, 12, 13}, false},
                    RunsCase{"SlotsOneByOne", {1, 1, 1, 1, 1, 1}, false},
                    RunsCase{"ListedAfterManyRuns", {2, 14, 14, 14, 14, 14, 14, 14, 14, 3, 14}, false},
                    RunsCase{"RunsAtUnevenDistances", {5, 14, 14, 14, 14, 6}, true, {1, 1, 4, 1, 2}},
                    RunsCase{"OnlyTheLastDistanceUneven", {5, 14, 14, 14, 6}, true, {1, 1, 1, 3}},
                    RunsCase{"OnlyTheFirstDistanceUneven", {5, 14, 14, 14}, true, {3}},
                    RunsCase{"TwoRunsFarApart", {5, 14}, true, {40}}),
    [](const testing::TestParamInfo<RunsCase>& info) { return std::string(info.param.name); });

TEST(SDivSlotMap, AFailedRequestGivesBackEverySlotTaken) {
    QxElementPool pool(72, 8);
    for (const bool listed : {false, true}) {
        SCOPED_TRACE(listed ? "listed" : "runs");
        std::vector<void*> released;
        if (listed) {
            // Released slots first: the map turns into a list.
            released.resize(100);
            pool.allocate(released.size(), released.data());
            for (std::size_t k = 0; k < released.size(); k += 3) {
                QxElementPool::release(released[k]);
                released[k] = nullptr;
            }
        }
        const std::size_t liveBefore = pool.liveSlots();
        QxSDivSlotMap map;
        int requests = 0;
        EXPECT_THROW(map.take(400000, pool.slotSize(),
                              [&](std::size_t n, void** out) {
                                  if (++requests == 3) {
                                      throw std::bad_alloc();
                                  }
                                  pool.allocate(n, out);
                              }),
                     std::bad_alloc);
        EXPECT_EQ(requests, 3);
        EXPECT_TRUE(map.empty());
        EXPECT_EQ(pool.liveSlots(), liveBefore);
        for (void* slot : released) {
            QxElementPool::release(slot);
        }
    }
    EXPECT_EQ(pool.liveSlots(), 0u);
}

} // namespace
