// The render's octree: the cache's insertion rule on the box tree, its queries
// and the writer-preferring gate that lets worker threads file and ask at once.

#include "render/accel/QxOctree.h"
#include "render/accel/QxReaderWriterGate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Deepest node depth of the tree.
int octreeTestDepth(const QxBoxTreeNode& node, int depth = 0) {
    int deepest = depth;
    if (node.children) {
        // Slots may be null, so each one is tested before the descent. A node without children
        // returns its own depth, which is 0 for the root.
        for (const auto& child : node.children->slot) {
            if (child) {
                deepest = std::max(deepest, octreeTestDepth(*child, depth + 1));
            }
        }
    }
    return deepest;
}

// Nodes whose list holds the value.
int octreeTestLinks(const QxBoxTreeNode& node, int value) {
    int links = 0;
    // One item can be linked from several nodes, so the sum over the tree can exceed the number of
    // items filed with this value.
    for (const QxBoxTreeItem* item : node.links) {
        links += static_cast<int>(item->payload) == value ? 1 : 0;
    }
    if (node.children) {
        for (const auto& child : node.children->slot) {
            if (child) {
                links += octreeTestLinks(*child, value);
            }
        }
    }
    return links;
}

// A box lists its three upper bounds first and then its three lower ones. A cube at (0.5, 0.5,
// 0.5) with half 0.1 becomes {0.6, 0.6, 0.6, 0.4, 0.4, 0.4}.
QxFloatBox octreeTestCube(float x, float y, float z, float half) {
    return {x + half, y + half, z + half, x - half, y - half, z - half};
}

} // namespace

// An item that covers a node's whole box would go to each child alike, so splitting gains nothing.
// Such items stay in the root's links and leave leafCount at 0, however many there are.
TEST(QxOctree, ItemsCoveringTheRootNeverSplitIt) {
    QxOctree tree(0, 0, 0, 10, 10, 10);
    for (int n = 0; n < 20; ++n) {
        ASSERT_TRUE(tree.insert({10, 10, 10, 0, 0, 0}, n));
    }
    const QxBoxTreeNode& root = tree.getTree().getRootNode();
    EXPECT_EQ(root.children, nullptr);
    EXPECT_EQ(root.links.size(), 20u);
    EXPECT_EQ(root.leafCount, 0);
    EXPECT_EQ(tree.getCount(), 20);
}

TEST(QxOctree, ItemStickingOutLowInXDoublesTheRootTowardsTheLowCorner) {
    QxOctree tree(1, 1, 1, 0, 0, 0);
    // The item spans -0.5 to 0.5 in x but lies inside the root in y and z. The root still doubles
    // in all three axes, from 0..1 to -1..1.
    ASSERT_TRUE(tree.insert({0.5f, 0.5f, 0.5f, -0.5f, 0.25f, 0.25f}, 1));
    double b[6];
    tree.getBounds(b[0], b[1], b[2], b[3], b[4], b[5]);
    EXPECT_EQ((std::vector<double>(b, b + 6)), (std::vector<double>{1, 1, 1, -1, -1, -1}));
    // The old root becomes the child in the high corner, slot 7, and keeps its box.
    const QxBoxTreeNode* old = tree.getTree().getRootNode().child(7);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->box, (QxFloatBox{1, 1, 1, 0, 0, 0}));
}

TEST(QxOctree, FifthPartialItemWithSevenBeforeSplitsAtDepthsZeroAndOneOnly) {
    QxOctree tree(0, 0, 0, 1, 1, 1);
    for (int n = 0; n < 3; ++n) {
        ASSERT_TRUE(tree.insert({1, 1, 1, 0, 0, 0}, n)); // covering: stay at the root
    }
    // The cubes sit at x = 0.01 to 0.04, so they all fall into the low corner. Four partial items
    // are still accepted by an unsplit root; the fifth one, filed below, triggers the split.
    for (int n = 0; n < 4; ++n) {
        ASSERT_TRUE(tree.insert(octreeTestCube(0.01f * (n + 1), 0.01f, 0.01f, 0.001f), 10 + n));
    }
    const QxBoxTree<int>& boxes = tree.getTree();
    EXPECT_EQ(boxes.getRootNode().children, nullptr);
    EXPECT_EQ(boxes.getRootNode().leafCount, 4);
    // n = 7 filed before: the limit is 1.5 / ln 8 * ln 8 = 1.5.
    ASSERT_TRUE(tree.insert(octreeTestCube(0.05f, 0.01f, 0.01f, 0.001f), 14));
    // A node splits while its depth is below the limit: 0 and 1 are below 1.5, 2 is not. So the
    // five items end together at depth 2, although they are more than the four a node held before.
    EXPECT_EQ(octreeTestDepth(boxes.getRootNode()), 2);
    const QxBoxTreeNode* leaf = boxes.getRootNode().child(0)->child(0);
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leaf->leafCount, 5);
    EXPECT_EQ(leaf->children, nullptr);
    // The three covering items are not handed down by the split.
    EXPECT_EQ(boxes.getRootNode().links.size(), 3u);
}

TEST(QxOctree, RefiledItemsSplitAgainWhileTheDepthIsBelowTheCacheLimit) {
    // Four partial items filed before the fifth: 1.5 / ln 8 * ln 5 = 1.16, so
    // the refiled items split depth 1 as well.
    QxOctree tree(0, 0, 0, 1, 1, 1);
    // The fifth insert splits the root at depth 0. Depth 1 is still below 1.16, so that child
    // splits too, and depth 2 ends it.
    for (int n = 0; n < 5; ++n) {
        ASSERT_TRUE(tree.insert(octreeTestCube(0.01f * (n + 1), 0.01f, 0.01f, 0.001f), n));
    }
    EXPECT_EQ(octreeTestDepth(tree.getTree().getRootNode()), 2);
}

// The boxes meet in the plane x = 1. A box includes its faces, so a point on that plane belongs to
// both.
TEST(QxOctree, PointOnASharedFaceFindsBothBoxes) {
    QxOctree tree(0, 0, 0, 2, 1, 1);
    ASSERT_TRUE(tree.insert({1, 1, 1, 0, 0, 0}, 1));
    ASSERT_TRUE(tree.insert({2, 1, 1, 1, 0, 0}, 2));
    std::vector<int> found;
    EXPECT_EQ(tree.queryPoint(1, 0.5f, 0.5f, found), 2);
    // Sorting makes the comparison independent of the order in which the tree is walked.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<int>{1, 2}));
}

TEST(QxOctree, ItemFiledInSeveralNodesIsReturnedOnce) {
    QxOctree tree(0, 0, 0, 8, 8, 8);
    int value = 0;
    // 64 small cubes in the layer around z = 0.5 make the tree split, so that a larger item has
    // several nodes to be filed in.
    for (float x = 0.5f; x < 8; x += 1) {
        for (float y = 0.5f; y < 8; y += 1) {
            ASSERT_TRUE(tree.insert(octreeTestCube(x, y, 0.5f, 0.1f), value++));
        }
    }
    const int big = 1000;
    ASSERT_TRUE(tree.insert({5, 5, 5, 3, 3, 3}, big));
    // The test says something about duplicates only if the value really is linked from more than
    // one node.
    ASSERT_GT(octreeTestLinks(tree.getTree().getRootNode(), big), 1);
    std::vector<int> found;
    tree.queryPoint(4, 4, 4, found);
    // The small cubes reach up to z = 0.6, so at (4, 4, 4) the big box, 3 to 5 in each axis, is
    // the one answer.
    EXPECT_EQ(found, (std::vector<int>{big}));
    found.clear();
    ASSERT_TRUE(tree.queryBox(found, {6, 6, 6, 2, 2, 2}, 2));
    EXPECT_EQ(std::count(found.begin(), found.end(), big), 1);
}

TEST(QxOctree, RemoveByBoxMatchesEachBoundWithinTheToleranceStrictly) {
    struct Case {
        double offset;
        bool removed;
    };
    for (const Case& c : {Case{4.9e-5, true}, Case{5e-5, false}}) {
        SCOPED_TRACE(c.offset);
        QxOctree tree(0, 0, 0, 1, 1, 1);
        const QxFloatBox box{0.5f, 0.5f, 0.5f, 0.25f, 0.25f, 0.25f};
        ASSERT_TRUE(tree.insert(box, 7));
        QxFloatBox query = box;
        // Only the upper x bound is moved. The other five match exactly, so this bound alone
        // decides whether the item is removed.
        query[0] = static_cast<float>(0.5 + c.offset);
        // The single-precision bound keeps the offset's side of 5e-5.
        ASSERT_EQ(static_cast<double>(query[0]) - 0.5 < 5e-5, c.removed);
        EXPECT_EQ(tree.removeByBox(query), c.removed);
        EXPECT_EQ(tree.getCount(), c.removed ? 0 : 1);
    }
}

TEST(QxOctree, QueryPointWithoutAContainingBoxGivesNullAndCountZero) {
    QxOctree tree(0, 0, 0, 1, 1, 1);
    ASSERT_TRUE(tree.insert({0.5f, 0.5f, 0.5f, 0.25f, 0.25f, 0.25f}, 3));
    // Starts at -1 so that the 0 expected below must have been written by the query.
    int count = -1;
    EXPECT_EQ(tree.queryPoint(0.75f, 0.75f, 0.75f, count), nullptr);
    EXPECT_EQ(count, 0);
    const std::unique_ptr<int[]> found = tree.queryPoint(0.3f, 0.3f, 0.3f, count);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(found[0], 3);
}

// The segment runs inside the filed box, so mode 2 finds it. With mode 1 the query returns false
// and adds nothing, which tells a refusal from a search without a result.
TEST(QxOctree, SegmentQueryRefusesModeOne) {
    QxOctree tree(0, 0, 0, 1, 1, 1);
    ASSERT_TRUE(tree.insert({1, 1, 1, 0, 0, 0}, 3));
    std::vector<int> found;
    EXPECT_FALSE(tree.querySegment(found, 0.1f, 0.1f, 0.1f, 0.9f, 0.9f, 0.9f, 1));
    EXPECT_TRUE(found.empty());
    EXPECT_TRUE(tree.querySegment(found, 0.1f, 0.1f, 0.1f, 0.9f, 0.9f, 0.9f, 2));
    EXPECT_EQ(found, (std::vector<int>{3}));
}

TEST(QxOctree, InvertedBoxIsRefusedAndClearKeepsTheRoot) {
    QxOctree tree(0, 0, 0, 1, 1, 1);
    // The upper x bound 0.2 lies below the lower one 0.3, so the insert returns false.
    EXPECT_FALSE(tree.insert({0.2f, 0.5f, 0.5f, 0.3f, 0.25f, 0.25f}, 1));
    ASSERT_TRUE(tree.insert({3, 1, 1, 2, 0, 0}, 2)); // grows the root
    double before[6];
    tree.getBounds(before[0], before[1], before[2], before[3], before[4], before[5]);
    tree.clear();
    double after[6];
    tree.getBounds(after[0], after[1], after[2], after[3], after[4], after[5]);
    EXPECT_EQ(std::vector<double>(before, before + 6), std::vector<double>(after, after + 6));
    EXPECT_EQ(tree.getCount(), 0);
    // The 9 shows that getAllValues leaves existing entries in place and that the cleared tree
    // adds none.
    std::vector<int> all{9};
    tree.getAllValues(all);
    EXPECT_EQ(all, std::vector<int>{9});
}

TEST(QxOctree, EightThreadsFindEveryRecordFiledBeforeTheirQuery) {
    // Each thread files records at points of its own and, between filings,
    // asks for records of every thread; a record counted as filed before the
    // query began must be found, and every value found must belong to a box
    // that contains the point (no torn record).
    constexpr int threads = 8;
    constexpr int perThread = 300;
    QxOctree tree(0, 0, 0, 100, 100, 100);
    std::atomic<int> filed[threads];
    for (auto& f : filed) {
        f.store(0);
    }
    // Centres are 3 apart in x and y and 12 apart in z, while a cube reaches 1 to each side, so no
    // two records overlap. The largest centre is (88, 28, 85), which keeps the cubes inside the
    // root box.
    auto centre = [](int thread, int n, float out[3]) {
        out[0] = 1.0f + static_cast<float>(n % 30) * 3.0f;
        out[1] = 1.0f + static_cast<float>(n / 30) * 3.0f;
        out[2] = 1.0f + static_cast<float>(thread) * 12.0f;
    };
    std::atomic<int> failures{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        // t is captured by value because the loop changes it while the threads run. Failures are
        // counted in an atomic and checked after the join.
        workers.emplace_back([&, t] {
            std::vector<int> found;
            for (int n = 0; n < perThread; ++n) {
                float c[3];
                centre(t, n, c);
                if (!tree.insert(octreeTestCube(c[0], c[1], c[2], 1.0f), t * perThread + n)) {
                    failures.fetch_add(1);
                }
                // Published after the insert has returned. The release store pairs with the
                // acquire load below, so a thread that reads n + 1 may rely on records 0 to n
                // being filed.
                filed[t].store(n + 1, std::memory_order_release);
                const int other = (t + n) % threads;
                const int ready = filed[other].load(std::memory_order_acquire);
                if (ready == 0) {
                    continue;
                }
                // Stays below ready, so the probed record is one already counted as filed.
                const int probe = (n * 7) % ready;
                float p[3];
                centre(other, probe, p);
                // The vector is reused without a clear, so the distance check below also relies on
                // the query replacing the old values.
                tree.queryPoint(p[0], p[1], p[2], found);
                if (std::find(found.begin(), found.end(), other * perThread + probe) ==
                    found.end()) {
                    failures.fetch_add(1);
                }
                for (int value : found) {
                    float q[3];
                    // Splits the value back into thread and record: 605 is record 5 of thread 2.
                    centre(value / perThread, value % perThread, q);
                    for (int i = 0; i < 3; ++i) {
                        if (std::abs(q[i] - p[i]) > 1.0f) {
                            failures.fetch_add(1);
                        }
                    }
                }
            }
        });
    }
    for (std::thread& w : workers) {
        w.join();
    }
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(tree.getCount(), threads * perThread);
}

TEST(QxReaderWriterGate, WaitingWriterKeepsNewReadersOut) {
    QxReaderWriterGate gate;
    gate.lockShared(); // a reader inside
    std::atomic<bool> wrote{false};
    std::atomic<bool> readerSawWrite{false};
    std::thread writer([&] {
        gate.lock();
        wrote.store(true);
        gate.unlock();
    });
    int readers = 0;
    int writers = 0;
    // Waits until the gate itself counts the writer as waiting. Starting the second reader earlier
    // could let it in ahead of the writer.
    while (writers == 0) {
        std::this_thread::yield();
        gate.getWaiting(readers, writers);
    }
    std::thread reader([&] {
        gate.lockShared();
        readerSawWrite.store(wrote.load());
        gate.unlockShared();
    });
    while (readers == 0) {
        std::this_thread::yield();
        gate.getWaiting(readers, writers);
    }
    // Both wait now: the writer for the reader inside, the new reader for the writer.
    EXPECT_FALSE(wrote.load());
    // Lets the first reader out, which frees the writer. The second reader enters after the writer
    // has left and so must see wrote as true.
    gate.unlockShared();
    writer.join();
    reader.join();
    EXPECT_TRUE(readerSawWrite.load());
}
