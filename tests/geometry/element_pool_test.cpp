// The element pool hands slots out again after they come back, keeps its
// storage while records live elsewhere, and sizes a reserve so that no
// further heap request is made. Run under the address sanitizer, a slot freed
// too early or twice, or storage never freed, fails these tests.
#include "geometry/QxElementPool.h"
#include "geometry/QxLargeBlockCache.h"
#include "geometry/QxParallelTeam.h"
#include "geometry/QxUninitialisedVector.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

namespace {

struct ElementPoolTestBase {
    virtual ~ElementPoolTestBase() = default;
};

// A record with a payload the tests read back and a count of destructions.
struct ElementPoolTestRecord : ElementPoolTestBase {
    explicit ElementPoolTestRecord(std::int64_t v = 0, int* deaths = nullptr)
        : value(v), destroyed(deaths) {}
    ElementPoolTestRecord(const ElementPoolTestRecord&) = delete;
    ElementPoolTestRecord& operator=(const ElementPoolTestRecord&) = delete;
    ~ElementPoolTestRecord() override {
        if (destroyed != nullptr)
            ++*destroyed;
    }
    std::int64_t value = 0;
    double padding[3] = {1.0, 2.0, 3.0};
    int* destroyed = nullptr;
};

using ElementPoolTestList = std::vector<std::unique_ptr<ElementPoolTestBase>>;

std::int64_t elementPoolTestValue(const std::unique_ptr<ElementPoolTestBase>& p) {
    return static_cast<const ElementPoolTestRecord&>(*p).value;
}

TEST(QxElementPool, ReleasedSlotsAreHandedOutAgain) {
    QxElementPool pool = makeRecordPool<ElementPoolTestRecord>();
    ElementPoolTestList list;
    for (int i = 0; i < 500; ++i)
        list.push_back(makePooledRecord<ElementPoolTestRecord>(pool, i));
    const std::size_t held = pool.heldBytes();
    std::set<const void*> released;
    for (std::size_t i = 0; i < list.size(); i += 3) {
        released.insert(list[i].get());
        list[i].reset();
    }
    std::erase(list, nullptr);
    EXPECT_EQ(pool.liveSlots(), list.size());
    for (std::size_t i = 0; i < released.size(); ++i) {
        auto record = makePooledRecord<ElementPoolTestRecord>(pool, -1);
        EXPECT_EQ(released.count(record.get()), 1u) << "a new slot instead of a released one";
        list.push_back(std::move(record));
    }
    EXPECT_EQ(pool.heldBytes(), held);
    // The records that stayed were never touched by the reuse.
    std::int64_t expected = 0;
    for (const auto& p : list) {
        const std::int64_t v = elementPoolTestValue(p);
        if (v < 0)
            continue;
        if (expected % 3 == 0)
            ++expected;
        EXPECT_EQ(v, expected);
        ++expected;
    }
}

TEST(QxElementPool, StorageStaysWhileRecordsLiveElsewhere) {
    struct Case {
        const char* name;
        int records;
        int keptAfterPool; // records still owned when the pool goes
    };
    const Case cases[] = {
        {"none kept", 300, 0},
        {"one kept", 300, 1},
        {"all kept", 300, 300},
        {"one granule", 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int deaths = 0;
        ElementPoolTestList kept;
        {
            QxElementPool pool = makeRecordPool<ElementPoolTestRecord>();
            ElementPoolTestList owned;
            for (int i = 0; i < c.records; ++i)
                owned.push_back(makePooledRecord<ElementPoolTestRecord>(pool, i, &deaths));
            // Records handed to another owner, as a mesh operation moves them.
            for (int i = 0; i < c.keptAfterPool; ++i)
                kept.push_back(std::move(owned[static_cast<std::size_t>(c.records - 1 - i)]));
            owned.clear();
        }
        EXPECT_EQ(deaths, c.records - c.keptAfterPool);
        for (int i = 0; i < c.keptAfterPool; ++i)
            EXPECT_EQ(elementPoolTestValue(kept[static_cast<std::size_t>(i)]), c.records - 1 - i);
        kept.clear();
        EXPECT_EQ(deaths, c.records);
    }
}

TEST(QxElementPool, ReserveMakesRoomInAdvance) {
    // The largest reserve takes a chunk whose pages are touched in advance.
    const std::size_t counts[] = {1, 7, 300, 5000, 300000};
    for (const std::size_t n : counts) {
        SCOPED_TRACE(n);
        QxElementPool pool = makeRecordPool<ElementPoolTestRecord>();
        // Some records first, so that the reserve also counts the room left.
        ElementPoolTestList list;
        for (int i = 0; i < 3; ++i)
            list.push_back(makePooledRecord<ElementPoolTestRecord>(pool, i));
        pool.reserve(n);
        const std::size_t held = pool.heldBytes();
        for (std::size_t i = 0; i < n; ++i)
            list.push_back(makePooledRecord<ElementPoolTestRecord>(pool, 3 + static_cast<std::int64_t>(i)));
        EXPECT_EQ(pool.heldBytes(), held);
        for (std::size_t i = 0; i < list.size(); ++i)
            EXPECT_EQ(elementPoolTestValue(list[i]), static_cast<std::int64_t>(i));
        // Slots never overlap and never cross a granule header.
        std::vector<std::uintptr_t> at;
        for (const auto& p : list)
            at.push_back(reinterpret_cast<std::uintptr_t>(p.get()));
        std::sort(at.begin(), at.end());
        for (std::size_t i = 0; i < at.size(); ++i) {
            const std::uintptr_t start = at[i];
            const std::uintptr_t end = start + sizeof(ElementPoolTestRecord);
            EXPECT_GE(start % QxElementPool::granuleBytes, sizeof(void*));
            EXPECT_LE((end - 1) / QxElementPool::granuleBytes, start / QxElementPool::granuleBytes);
            if (i + 1 < at.size()) {
                EXPECT_LE(end, at[i + 1]);
            }
        }
    }
}

// A large reserve's chunk has every page in place before its first record is
// made, on one thread and on a team (a touch that skipped a block of pages,
// or a kernel call given the wrong range, leaves pages out).
TEST(QxElementPool, LargeReserveHasEveryPageInPlace) {
    // Over 32 MiB of slots: a mapping of its own, never memory the heap
    // had in place.
    constexpr std::size_t records = 800000;
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    for (const int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        const QxParallelTeam::ScopedLimit limit(threads);
        qx_large_blocks::releaseKept(); // a fresh block, no pages in place
        QxElementPool pool = makeRecordPool<ElementPoolTestRecord>();
        pool.reserve(records);
        const std::size_t held = pool.heldBytes();
        ASSERT_GE(held, qx_large_blocks::threshold);
        // The first slot lies in the chunk's first granule.
        void* first = pool.allocate();
        const auto base = reinterpret_cast<std::uintptr_t>(first) / QxElementPool::granuleBytes *
                          QxElementPool::granuleBytes;
        ASSERT_EQ(base % page, 0u);
        const std::size_t pages = held / page;
        std::vector<unsigned char> resident(pages);
        ASSERT_EQ(::mincore(reinterpret_cast<void*>(base), pages * page, resident.data()), 0);
        std::size_t missing = 0;
        for (unsigned char r : resident)
            missing += (r & 1) != 0 ? 0 : 1;
        EXPECT_EQ(missing, 0u) << "of " << pages << " pages";
        QxElementPool::release(first);
    }
    qx_large_blocks::releaseKept();
}

// A chunk of a large reserve is a kept large block: it goes back to the kept
// blocks with its storage, whether the pool or its last record goes last, and
// the next large array takes it as plain memory (under the address
// sanitizer, a released slot left poisoned there fails the write).
TEST(QxElementPool, LargeChunkGoesBackToTheKeptBlocks) {
    constexpr std::size_t records = 200000; // several megabytes of slots
    for (const bool recordOutlivesPool : {false, true}) {
        SCOPED_TRACE(recordOutlivesPool);
        qx_large_blocks::releaseKept();
        std::unique_ptr<ElementPoolTestBase> survivor;
        std::size_t held = 0;
        {
            QxElementPool pool = makeRecordPool<ElementPoolTestRecord>();
            pool.reserve(records);
            held = pool.heldBytes();
            ASSERT_GE(held, qx_large_blocks::threshold);
            ElementPoolTestList list;
            for (std::size_t i = 0; i < records; ++i)
                list.push_back(makePooledRecord<ElementPoolTestRecord>(pool, static_cast<std::int64_t>(i)));
            EXPECT_EQ(pool.heldBytes(), held);
            if (recordOutlivesPool)
                survivor = std::move(list[records / 2]);
            // The others come back, and are poisoned, while the pool lives.
            list.clear();
            EXPECT_EQ(qx_large_blocks::keptBytesNow(), 0u);
        }
        if (recordOutlivesPool) {
            EXPECT_EQ(elementPoolTestValue(survivor), static_cast<std::int64_t>(records / 2));
            EXPECT_EQ(qx_large_blocks::keptBytesNow(), 0u);
            survivor.reset();
        }
        EXPECT_GE(qx_large_blocks::keptBytesNow(), held);
        {
            QxUninitialisedVector<unsigned char> array(held);
            EXPECT_LT(qx_large_blocks::keptBytesNow(), held);
            std::memset(array.data(), 0x5A, array.size());
            EXPECT_EQ(array[held - 1], 0x5A);
        }
        qx_large_blocks::releaseKept();
        EXPECT_EQ(qx_large_blocks::keptBytesNow(), 0u);
    }
}

TEST(QxElementPool, CopyIsAnEmptyPoolOfItsOwn) {
    QxElementPool pool = makeRecordPool<ElementPoolTestRecord>();
    auto first = makePooledRecord<ElementPoolTestRecord>(pool, 1);
    QxElementPool copy(pool);
    EXPECT_EQ(copy.liveSlots(), 0u);
    EXPECT_EQ(copy.heldBytes(), 0u);
    EXPECT_EQ(copy.slotSize(), pool.slotSize());
    auto second = makePooledRecord<ElementPoolTestRecord>(copy, 2);
    EXPECT_EQ(pool.liveSlots(), 1u);
    EXPECT_EQ(copy.liveSlots(), 1u);
    EXPECT_NE(reinterpret_cast<std::uintptr_t>(first.get()) / QxElementPool::granuleBytes,
              reinterpret_cast<std::uintptr_t>(second.get()) / QxElementPool::granuleBytes);
}

TEST(QxElementPool, PooledAndHeapRecordsShareOneList) {
    int deaths = 0;
    {
        QxElementPool pool = makeRecordPool<ElementPoolTestRecord>();
        ElementPoolTestList list;
        for (int i = 0; i < 100; ++i) {
            if (i % 2 == 0)
                list.push_back(makePooledRecord<ElementPoolTestRecord>(pool, i, &deaths));
            else
                list.push_back(std::make_unique<ElementPoolTestRecord>(i, &deaths));
        }
        EXPECT_EQ(pool.liveSlots(), 50u);
        list.erase(list.begin(), list.begin() + 10);
        EXPECT_EQ(pool.liveSlots(), 45u);
        EXPECT_EQ(deaths, 10);
    }
    EXPECT_EQ(deaths, 100);
}

// Many slots at once: the free list first (last released first), then fresh
// slots, none overlapping a live one; every slot counts as live.
TEST(QxElementPool, ManySlotsAtOnceFollowSingleOrder) {
    QxElementPool pool = makeRecordPool<ElementPoolTestRecord>();
    std::vector<void*> single;
    for (int i = 0; i < 40; ++i)
        single.push_back(pool.allocate());
    const std::size_t released[] = {3, 17, 8, 30, 21};
    for (const std::size_t r : released)
        QxElementPool::release(single[r]);
    std::vector<void*> many(500);
    pool.allocate(many.size(), many.data());
    EXPECT_EQ(pool.liveSlots(), 535u);
    for (std::size_t k = 0; k < 5; ++k)
        EXPECT_EQ(many[k], single[released[4 - k]]) << k;
    std::vector<std::uintptr_t> at;
    for (std::size_t i = 0; i < single.size(); ++i)
        if (std::find(std::begin(released), std::end(released), i) == std::end(released))
            at.push_back(reinterpret_cast<std::uintptr_t>(single[i]));
    for (void* p : many)
        at.push_back(reinterpret_cast<std::uintptr_t>(p));
    std::sort(at.begin(), at.end());
    for (std::size_t i = 0; i + 1 < at.size(); ++i)
        EXPECT_GE(at[i + 1] - at[i], pool.slotSize());
    for (void* p : many)
        QxElementPool::release(p);
    for (std::size_t i = 0; i < single.size(); ++i)
        if (std::find(std::begin(released), std::end(released), i) == std::end(released))
            QxElementPool::release(single[i]);
    EXPECT_EQ(pool.liveSlots(), 0u);
}

// Requests large enough to be carved many granules at a time give the same
// slots, in the same order, as one slot after another: after a few single
// slots (a granule half carved), within a reserved chunk and on into the
// chunks grown after it. Every slot goes back to its pool.
TEST(QxElementPool, LargeRequestsFollowSingleOrder) {
    struct Case {
        std::size_t reserve; // slots reserved first (one chunk)
        std::size_t before;  // single slots taken next
        std::size_t count;   // slots of the large request
    };
    const Case cases[] = {{200000, 0, 200000}, {150007, 7, 150000}, {100000, 3, 180000},
                          {0, 0, 140000}};
    for (const Case& c : cases) {
        QxElementPool one = makeRecordPool<ElementPoolTestRecord>();
        QxElementPool bulk = makeRecordPool<ElementPoolTestRecord>();
        one.reserve(c.reserve);
        bulk.reserve(c.reserve);
        std::vector<void*> single;
        std::vector<void*> many;
        for (std::size_t i = 0; i < c.before; ++i) {
            single.push_back(one.allocate());
            many.push_back(bulk.allocate());
        }
        for (std::size_t i = 0; i < c.count; ++i)
            single.push_back(one.allocate());
        many.resize(c.before + c.count);
        bulk.allocate(c.count, many.data() + c.before);
        ASSERT_EQ(bulk.liveSlots(), c.before + c.count);
        ASSERT_EQ(bulk.heldBytes(), one.heldBytes());
        // Inside the reserved chunk: every slot at the same distance from
        // the first.
        const auto offset = [](const std::vector<void*>& v, std::size_t i) {
            return reinterpret_cast<std::uintptr_t>(v[i]) - reinterpret_cast<std::uintptr_t>(v[0]);
        };
        std::size_t differing = 0;
        for (std::size_t i = 0; i < c.reserve; ++i)
            differing += offset(single, i) != offset(many, i) ? 1 : 0;
        EXPECT_EQ(differing, 0u) << "reserve " << c.reserve << ", before " << c.before;
        // Beyond it: no two slots overlap.
        std::vector<std::uintptr_t> at;
        for (void* p : many)
            at.push_back(reinterpret_cast<std::uintptr_t>(p));
        std::sort(at.begin(), at.end());
        std::size_t overlapping = 0;
        for (std::size_t i = 0; i + 1 < at.size(); ++i)
            overlapping += at[i + 1] - at[i] < bulk.slotSize() ? 1 : 0;
        EXPECT_EQ(overlapping, 0u);
        for (void* p : many)
            QxElementPool::release(p);
        for (void* p : single)
            QxElementPool::release(p);
        EXPECT_EQ(bulk.liveSlots(), 0u);
        EXPECT_EQ(one.liveSlots(), 0u);
    }
}

// An owner that ended its records itself frees every slot at once, but only
// when it accounts for every slot in use; the pool keeps its storage and
// carves it again in the same order, a slot released before included.
TEST(QxElementPool, DiscardEndedNeedsEverySlotAccountedFor) {
    QxElementPool pool = makeRecordPool<ElementPoolTestRecord>();
    int deaths = 0;
    std::vector<ElementPoolTestRecord*> records;
    std::vector<void*> slots(301);
    pool.allocate(slots.size(), slots.data());
    const std::vector<void*> first = slots;
    QxElementPool::release(slots.back()); // on the free list, poisoned
    slots.pop_back();
    for (void* slot : slots)
        records.push_back(::new (slot) QxPooledRecord<ElementPoolTestRecord>(1, &deaths));
    EXPECT_FALSE(pool.discardEnded(299));
    EXPECT_EQ(pool.liveSlots(), 300u);
    for (ElementPoolTestRecord* r : records)
        r->~ElementPoolTestRecord();
    EXPECT_EQ(deaths, 300);
    const std::size_t held = pool.heldBytes();
    EXPECT_TRUE(pool.discardEnded(300));
    EXPECT_EQ(pool.liveSlots(), 0u);
    EXPECT_EQ(pool.heldBytes(), held);
    std::vector<void*> again(301);
    pool.allocate(again.size(), again.data());
    EXPECT_EQ(again, first);
    EXPECT_EQ(pool.heldBytes(), held);
    for (void* slot : again) {
        auto* r = ::new (slot) QxPooledRecord<ElementPoolTestRecord>(2, &deaths);
        delete static_cast<ElementPoolTestRecord*>(r);
    }
    EXPECT_EQ(deaths, 601);
    EXPECT_EQ(pool.liveSlots(), 0u);
}

} // namespace
