// The box tree's insertion rules: the loose rule and the metaball field's,
// which counts covering items when it decides to split a childless leaf.

#include "geometry/QxBoxTree.h"
#include "tests/geometry/geometry_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <vector>

namespace {

using geometry_test::meets;

} // namespace

// Four copies of a box that covers the root fill it, then a small fifth item arrives. Both rules
// must answer queries alike; what differs is the shape of the tree, which is read from the root
// node.
TEST(SpatialIndexInsertion, MetaballRuleSplitsALeafCrowdedByCoveringItems) {
    const QxFloatBox covering{10, 10, 10, -10, -10, -10}; // the root box
    const QxFloatBox small{1, 1, 1, 0.5f, 0.5f, 0.5f};
    for (const auto rule : {QxBoxTreeInsertion::Loose, QxBoxTreeInsertion::Metaball}) {
        QxBoxTree<int> tree(10, 10, 10, -10, -10, -10);
        tree.setInsertionRule(rule);
        for (int n = 0; n < 4; ++n) {
            ASSERT_TRUE(tree.insert(covering, n));
        }
        ASSERT_TRUE(tree.insert(small, 4));
        std::vector<int> found;
        // Lies within the small item and so within all five; the second query, from -6 to -5,
        // meets only the four covering ones.
        tree.queryBox(found, QxFloatBox{0.7f, 0.7f, 0.7f, 0.6f, 0.6f, 0.6f}, 2);
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, (std::vector<int>{0, 1, 2, 3, 4}));
        found.clear();
        tree.queryBox(found, QxFloatBox{-5, -5, -5, -6, -6, -6}, 2);
        EXPECT_EQ(found.size(), 4u);
        // Only the metaball rule counts the four covering items as crowding.
        const QxBoxTreeNode& root = tree.getRootNode();
        if (rule == QxBoxTreeInsertion::Metaball) {
            // Four links here rather than five show that the small item went down into a child.
            ASSERT_NE(root.children, nullptr);
            EXPECT_EQ(root.links.size(), 4u); // the covering items stay at the root
        } else {
            EXPECT_EQ(root.children, nullptr);
            EXPECT_EQ(root.links.size(), 5u);
        }
    }
}

TEST(SpatialIndexInsertion, BothRulesAnswerBoxQueriesLikeBruteForce) {
    // Shared by both passes, so the second rule is tried on different boxes, and its draws depend
    // on those made before.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(-100.0f, 100.0f);
    std::uniform_real_distribution<float> size(0.0f, 25.0f);
    for (const auto rule : {QxBoxTreeInsertion::Loose, QxBoxTreeInsertion::Metaball}) {
        // The root starts at -1 to 1, but positions range over -100 to 100, so insertion has to
        // enlarge it.
        QxBoxTree<int> tree(1, 1, 1, -1, -1, -1);
        tree.setInsertionRule(rule);
        std::vector<QxFloatBox> boxes;
        std::vector<bool> live;
        for (int n = 0; n < 600; ++n) {
            const float x = place(random);
            const float y = place(random);
            const float z = place(random);
            const float h = size(random);
            boxes.push_back({x + h, y + h * 0.5f, z + h * 2.0f, x - h, y - h, z});
            live.push_back(true);
            ASSERT_TRUE(tree.insert(boxes.back(), n));
            if (n % 5 == 2) {
                // Removal is interleaved with insertion: n = 2 removes item 1, n = 7 removes item
                // 6. Of 600 items 120 go, each exactly once, and the stored box is passed so that
                // it equals the inserted one.
                ASSERT_TRUE(tree.removePayload(n - 1, boxes[static_cast<std::size_t>(n - 1)]));
                live[static_cast<std::size_t>(n - 1)] = false;
            }
        }
        for (int q = 0; q < 300; ++q) {
            const float x = place(random);
            const float y = place(random);
            const float z = place(random);
            const float h = size(random);
            const QxFloatBox query{x + h, y + h, z + h, x - h, y - h, z - h};
            std::vector<int> expected;
            for (std::size_t n = 0; n < boxes.size(); ++n) {
                if (live[n] && meets(boxes[n], query)) {
                    expected.push_back(static_cast<int>(n));
                }
            }
            std::vector<int> found = tree.findInBox(query);
            std::sort(found.begin(), found.end());
            ASSERT_EQ(found, expected);
        }
    }
}

TEST(SpatialIndexInsertion, NonFiniteBoxesAreRefusedWithoutGrowingTheRoot) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // An infinity in a maximum and in a minimum, then a NaN in each. NaN makes every ordered
    // comparison false, so a test such as max < min does not notice it.
    const QxFloatBox bad[] = {
        {inf, 1, 1, 0, 0, 0}, {1, 1, 1, -inf, 0, 0}, {nan, 1, 1, 0, 0, 0}, {1, 1, 1, 0, 0, nan}};
    for (const QxFloatBox& box : bad) {
        // A fresh tree each time, so one box's outcome cannot mask another's.
        QxBoxTree<int> tree(1, 1, 1, 0, 0, 0);
        tree.setInsertionRule(QxBoxTreeInsertion::Metaball);
        EXPECT_FALSE(tree.insert(box, 1));
        EXPECT_EQ(tree.getCount(), 0);
        double b[6];
        tree.getBounds(b[0], b[1], b[2], b[3], b[4], b[5]);
        // Elements 0 and 3 are the maximum and minimum on x, which must still be those given to
        // the constructor.
        EXPECT_EQ(b[0], 1.0);
        EXPECT_EQ(b[3], 0.0);
    }
}
