// Teardown with the heap exhausted: the trees' clear() and destructors free
// large and deep structures while every allocation is refused, asking for
// none, and leave a tree that works once memory is back. The spatial heap
// serves the next request after a refused chunk as if nothing had happened.
#include "geometry/QxBoxTree.h"
#include "geometry/QxQuadTree.h"
#include "geometry/QxSpatialHeap.h"
#include "geometry/QxSpatialPool.h"
#include "tests/support/fault_injection.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <new>
#include <thread>
#include <utility>
#include <vector>

namespace {

using fault_injection::AllocationFault;

// Many small boxes, one at a time (every node and item on its own), and a
// thin chain of boxes that halve towards a corner (a deep tree).
void fillBoxTree(QxBoxTree<int>& tree) {
    // The grid holds 24 * 24 * 12 = 6912 boxes and the chain 20 * 9 = 180, so ids run from 0 to
    // 7091. A failing ASSERT_TRUE returns from this helper alone, not from the test that called
    // it.
    int id = 0;
    for (int i = 0; i < 24; ++i)
        for (int j = 0; j < 24; ++j)
            for (int k = 0; k < 12; ++k) {
                const float x = i / 24.0f, y = j / 24.0f, z = k / 12.0f;
                ASSERT_TRUE(tree.insert({x + 0.01f, y + 0.01f, z + 0.01f, x, y, z}, id++));
            }
    float size = 0.5f;
    // Nine equal boxes per level, each level half the size of the one before: the outer corner
    // goes from 0.5 down to 2^-20, about 0.00000095.
    for (int level = 0; level < 20; ++level, size /= 2)
        for (int n = 0; n < 9; ++n)
            ASSERT_TRUE(tree.insert({size, size, size, size * 0.9f, size * 0.9f, size * 0.9f}, id++));
}

enum class Made { OneByOne, Built, BuiltThenGrown };

// Fills a tree one by one, then, unless made is OneByOne, bulk-builds 20000 other items over it;
// BuiltThenGrown adds one more item afterwards. Uses EXPECT rather than ASSERT, because ASSERT's
// bare return does not compile in a function that returns a value.
std::unique_ptr<QxBoxTree<int>> makeBoxTree(Made made) {
    auto tree = std::make_unique<QxBoxTree<int>>(0, 0, 0, 1, 1, 1);
    fillBoxTree(*tree);
    if (made != Made::OneByOne) {
        std::vector<float> ax, ay, az, ix, iy, iz;
        std::vector<int> payloads;
        for (int i = 0; i < 20000; ++i) {
            // Integer division lays the items on a 100 by 20 by 10 grid, one per cell: item 12345
            // gets x = 0.45, y = 0.15 and z = 0.6.
            const float x = (i % 100) / 100.0f, y = (i / 100 % 20) / 20.0f, z = (i / 2000) / 10.0f;
            ax.push_back(x + 0.005f), ay.push_back(y + 0.02f), az.push_back(z + 0.05f);
            ix.push_back(x), iy.push_back(y), iz.push_back(z);
            payloads.push_back(i);
        }
        EXPECT_TRUE(tree->build(ax, ay, az, ix, iy, iz, payloads));
    }
    if (made == Made::BuiltThenGrown) {
        // Lies outside the unit box, so the tree has to reach beyond what it was built over.
        // Payload -1 cannot clash with the build's 0 to 19999.
        EXPECT_TRUE(tree->insert({9, 9, 9, 8, 8, 8}, -1));
    }
    return tree;
}

class BoxTreeTeardownTest : public testing::TestWithParam<Made> {};

TEST_P(BoxTreeTeardownTest, ClearAndDestructionAskForNoMemory) {
    std::unique_ptr<QxBoxTree<int>> tree = makeBoxTree(GetParam());
    {
        // Refuses from the first allocation on. The inner scope ends the fault before the insert
        // below, which may need memory.
        AllocationFault exhausted({1, 0, 0});
        EXPECT_NO_THROW(tree->clear());
        EXPECT_EQ(tree->getCount(), 0);
        EXPECT_EQ(exhausted.counted(), 0u);
    }
    ASSERT_TRUE(tree->insert({0.6f, 0.6f, 0.6f, 0.5f, 0.5f, 0.5f}, 7));
    std::vector<int> found;
    tree->queryBox(found, {1, 1, 1, 0, 0, 0}, 2);
    EXPECT_EQ(found, std::vector<int>{7});

    std::unique_ptr<QxBoxTree<int>> full = makeBoxTree(GetParam());
    // Armed only once the tree exists, since making it takes memory.
    AllocationFault exhausted({1, 0, 0});
    full.reset();
    EXPECT_EQ(exhausted.counted(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Trees, BoxTreeTeardownTest,
                         testing::Values(Made::OneByOne, Made::Built, Made::BuiltThenGrown));

// Quadtree counterpart: 80 * 80 grid items plus 180 in the chain towards the corner and, if built
// is set, 20000 bulk-built ones over them with a last item outside the unit square.
std::unique_ptr<QxQuadTree<int>> makeQuadTree(bool built) {
    auto tree = std::make_unique<QxQuadTree<int>>(1, 1, 0, 0);
    int id = 0;
    for (int i = 0; i < 80; ++i)
        for (int j = 0; j < 80; ++j)
            EXPECT_TRUE(tree->insert(i / 80.0f + 0.01f, j / 80.0f + 0.01f, i / 80.0f, j / 80.0f, id++));
    float size = 0.5f;
    for (int level = 0; level < 20; ++level, size /= 2)
        for (int n = 0; n < 9; ++n)
            EXPECT_TRUE(tree->insert(size, size, size * 0.9f, size * 0.9f, id++));
    if (built) {
        std::vector<float> ax, ay, ix, iy;
        std::vector<int> payloads;
        for (int i = 0; i < 20000; ++i) {
            const float x = (i % 200) / 200.0f, y = (i / 200) / 100.0f;
            ax.push_back(x + 0.003f), ay.push_back(y + 0.006f), ix.push_back(x), iy.push_back(y);
            payloads.push_back(i);
        }
        EXPECT_TRUE(tree->build(ax, ay, ix, iy, payloads));
        EXPECT_TRUE(tree->insert(5, 5, 4, 4, -1));
    }
    return tree;
}

TEST(QuadTreeTeardownTest, ClearAndDestructionAskForNoMemory) {
    for (const bool built : {false, true}) {
        std::unique_ptr<QxQuadTree<int>> tree = makeQuadTree(built);
        {
            AllocationFault exhausted({1, 0, 0});
            EXPECT_NO_THROW(tree->clear());
            EXPECT_EQ(tree->getCount(), 0);
            EXPECT_EQ(exhausted.counted(), 0u) << built;
        }
        ASSERT_TRUE(tree->insert(0.6f, 0.6f, 0.5f, 0.5f, 7));
        std::vector<int> found;
        tree->query(found, 1, 1, 0, 0, 2);
        EXPECT_EQ(found, std::vector<int>{7});

        std::unique_ptr<QxQuadTree<int>> full = makeQuadTree(built);
        AllocationFault exhausted({1, 0, 0});
        full.reset();
        EXPECT_EQ(exhausted.counted(), 0u) << built;
    }
}

// Four threads take blocks of many sizes from `heap` until it is refused
// (allocations refused from the `from`-th one since arming), then free them;
// the threads start before the fault is armed. Returns the refusals.
std::uint64_t exhaustAndFree(std::pmr::memory_resource& heap, std::uint64_t from) {
    constexpr int threadCount = 4;
    std::atomic<int> ready{0}, done{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t)
        threads.emplace_back([&, t] {
            std::vector<std::pair<void*, std::size_t>> taken;
            // Reserved before ready is raised, and the loop stops at this capacity, so
            // emplace_back never reallocates and the vector asks for no memory while the fault is
            // armed. It also bounds a run without refusals to 65536 blocks per thread, nearly 400
            // MB over the four.
            taken.reserve(1 << 16);
            ++ready;
            while (!go)
                std::this_thread::yield();
            try {
                for (std::size_t i = 0; taken.size() < taken.capacity(); ++i) {
                    // Multiples of 8 from 8 to 3000. Thread 0 takes 8, 32, 56 and so on, thread 1
                    // takes 16, 40, 64; the sizes repeat after 125 steps.
                    const std::size_t size = 8 + (i * 24 + static_cast<std::size_t>(t) * 8) % 3000;
                    taken.emplace_back(heap.allocate(size, 8), size);
                }
            } catch (const std::bad_alloc&) {
            }
            // Runs while the fault is still armed, as done is raised only after the frees. Size
            // and alignment must match those of the request.
            for (const auto& [p, size] : taken)
                heap.deallocate(p, size, 8);
            ++done;
        });
    while (ready < threadCount)
        std::this_thread::yield();
    std::uint64_t refused = 0;
    {
        AllocationFault fault({from, 0, 0});
        go = true;
        while (done < threadCount)
            std::this_thread::yield();
        refused = fault.refused();
    }
    for (std::thread& thread : threads)
        thread.join();
    return refused;
}

TEST(SpatialHeapRefusalTest, TheNextRequestsAfterARefusedChunkAreServed) {
    QxSpatialPool pool;
    // Held through all three runs, so the pool is exhausted and used again with a block still out.
    void* kept = pool.allocate(40, 8);
    EXPECT_GT(exhaustAndFree(pool, 1), 0u);
    EXPECT_GT(exhaustAndFree(pool, 7), 0u);
    // A limit that is never reached: every thread must fill its 65536 slots without a refusal.
    EXPECT_EQ(exhaustAndFree(pool, UINT64_MAX), 0u);
    // Blocks are whole and apart after the refusals.
    std::vector<int*> blocks;
    for (int i = 0; i < 5000; ++i) {
        blocks.push_back(static_cast<int*>(pool.allocate(sizeof(int) * 4, alignof(int))));
        // The first and last int of each 16-byte block are marked, and all blocks are written
        // before the first is read back, so a later block written over an earlier mark shows up.
        blocks.back()[0] = i;
        blocks.back()[3] = -i;
    }
    for (int i = 0; i < 5000; ++i) {
        EXPECT_EQ(blocks[static_cast<std::size_t>(i)][0], i);
        EXPECT_EQ(blocks[static_cast<std::size_t>(i)][3], -i);
        pool.deallocate(blocks[static_cast<std::size_t>(i)], sizeof(int) * 4, alignof(int));
    }
    pool.deallocate(kept, 40, 8);
}

TEST(SpatialHeapRefusalTest, TheProcessHeapServesTreesAfterARefusalOnManyThreads) {
    for (const std::uint64_t from : {1, 3, 50})
        exhaustAndFree(qxSpatialHeap(), from);
    EXPECT_EQ(exhaustAndFree(qxSpatialHeap(), UINT64_MAX), 0u);
    std::unique_ptr<QxBoxTree<int>> tree = makeBoxTree(Made::BuiltThenGrown);
    std::vector<int> found;
    // Reaches only the item from 8 to 9; the built ones end below 1, so -1 is the sole answer.
    tree->queryBox(found, {9.5f, 9.5f, 9.5f, 7.5f, 7.5f, 7.5f}, 2);
    EXPECT_EQ(found, std::vector<int>{-1});
}

} // namespace
