/*
 * Checks collectAtPoint and findInBox on box trees that hold the same items, one filled item by
 * item and one in bulk. treesOver numbers each item by its position in the input, so a query's
 * answer can be compared directly with the indices a plain scan picks. One test pins down that
 * bounds count as inside; the other sets the trees against the scan for many overlapping boxes.
 */
#include "geometry/QxBoxTree.h"
#include "tests/geometry/geometry_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace {

using geometry_test::sorted;

// A box holds its maxima in elements 0 to 2 and its minima in 3 to 5. Both ends are closed, so a
// point on a face, edge or corner counts as inside.
bool containsPoint(const QxFloatBox& b, float x, float y, float z) {
    return b[3] <= x && x <= b[0] && b[4] <= y && y <= b[1] && b[5] <= z && z <= b[2];
}

using geometry_test::meets;

// Filled one by one and by the bulk build, so both layouts are searched.
std::vector<std::unique_ptr<QxSpatialIndex<int>>> treesOver(const std::vector<QxFloatBox>& boxes) {
    std::vector<std::unique_ptr<QxSpatialIndex<int>>> trees;
    trees.push_back(std::make_unique<QxBoxTree<int>>(0, 0, 0, 1, 1, 1));
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        trees.back()->insert(boxes[i], static_cast<int>(i));
    }
    std::vector<float> c[6];
    std::vector<int> payloads;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        for (int k = 0; k < 6; ++k)
            c[k].push_back(boxes[i][k]);
        payloads.push_back(static_cast<int>(i));
    }
    // build takes the same bounds as six columns in box order, maxima first; the columns and
    // payloads must line up by index.
    trees.push_back(std::make_unique<QxBoxTree<int>>(0, 0, 0, 1, 1, 1));
    trees.back()->build(c[0], c[1], c[2], c[3], c[4], c[5], payloads);
    return trees;
}

TEST(SpatialIndexAdditions, PointOnTheMaxCornerIsInside) {
    const std::vector<QxFloatBox> boxes = {{0.5f, 0.5f, 0.5f, 0.25f, 0.25f, 0.25f},
                                           {0.75f, 0.75f, 0.75f, 0.5f, 0.5f, 0.5f}};
    for (const auto& tree : treesOver(boxes)) {
        EXPECT_EQ(sorted(tree->collectAtPoint(0.5f, 0.5f, 0.5f)), (std::vector<int>{0, 1}));
        EXPECT_EQ(tree->collectAtPoint(0.25f, 0.25f, 0.25f), std::vector<int>{0}); // min corner
        EXPECT_EQ(tree->collectAtPoint(0.75f, 0.75f, 0.75f), std::vector<int>{1});
        // 0.7500001f is stored as about 0.75000012, two float steps above 0.75, so it tells a
        // closed upper bound from one with slack.
        EXPECT_TRUE(tree->collectAtPoint(0.7500001f, 0.75f, 0.75f).empty());
        EXPECT_TRUE(tree->collectAtPoint(2.0f, 2.0f, 2.0f).empty()); // outside the root
        EXPECT_EQ(sorted(tree->findInBox({0.25f, 0.25f, 0.25f, 0.0f, 0.0f, 0.0f})),
                  std::vector<int>{0}); // touching at a corner meets
        // Overlaps item 0 on y and z but ends at 0.2 on x, short of its 0.25, so one axis is
        // enough to rule it out.
        EXPECT_TRUE(tree->findInBox({0.2f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f}).empty());
    }
}

TEST(SpatialIndexAdditions, ItemsInSeveralOctantsAreReportedOnce) {
    // Items straddling the root's centre planes land in several octants.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> position(0.0f, 1.0f), size(0.0f, 0.6f);
    // Both have (0.5, 0.5, 0.5) in their interior, so each reaches into all eight octants of the
    // unit root.
    std::vector<QxFloatBox> boxes = {{0.9f, 0.9f, 0.9f, 0.1f, 0.1f, 0.1f},
                                     {0.6f, 0.55f, 0.7f, 0.4f, 0.45f, 0.3f}};
    for (int i = 0; i < 300; ++i) {
        const float x = position(random), y = position(random), z = position(random);
        boxes.push_back({std::min(1.0f, x + size(random)), std::min(1.0f, y + size(random)),
                         std::min(1.0f, z + size(random)), x, y, z});
    }
    for (const auto& tree : treesOver(boxes)) {
        for (int q = 0; q < 50; ++q) {
            const float x = q == 0 ? 0.5f : position(random);
            const float y = q == 0 ? 0.5f : position(random);
            const float z = q == 0 ? 0.5f : position(random);
            std::vector<int> expected;
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                if (containsPoint(boxes[i], x, y, z))
                    expected.push_back(static_cast<int>(i));
            }
            // The scan adds indices in ascending order and once each, hence the sort of the tree's
            // answer before comparing.
            EXPECT_EQ(sorted(tree->collectAtPoint(x, y, z)), expected) << q;

            const QxFloatBox query{std::min(1.0f, x + 0.1f),
                                   std::min(1.0f, y + 0.1f),
                                   std::min(1.0f, z + 0.1f),
                                   x,
                                   y,
                                   z};
            expected.clear();
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                if (meets(boxes[i], query))
                    expected.push_back(static_cast<int>(i));
            }
            EXPECT_EQ(sorted(tree->findInBox(query)), expected) << q;
        }
    }
}

} // namespace
