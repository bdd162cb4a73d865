// What a box hierarchy holds between builds: its nodes and item order only,
// after a build and after a refit, on a large and a small input; the work
// arrays of the build are given up.

#include "view/QxBoxHierarchy.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <vector>

namespace {

std::vector<double> randomBoxes(std::size_t count, unsigned seed, double shift) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> at(-100.0, 100.0);
    std::uniform_real_distribution<double> size(0.01, 1.0);
    std::vector<double> boxes;
    boxes.reserve(6 * count);
    for (std::size_t i = 0; i < count; ++i) {
        const double x = at(rng) + shift, y = at(rng), z = at(rng);
        const double s = size(rng);
        boxes.insert(boxes.end(), {x, y, z, x + s, y + s, z + s});
    }
    return boxes;
}

std::size_t treeBytes(const QxBoxHierarchy& tree) {
    return tree.nodeCount() * sizeof(QxBoxHierarchy::Node) +
           tree.getOrder().size() * sizeof(std::int32_t);
}

TEST(BoxHierarchyStorage, HoldsOnlyItsNodesAndOrderBetweenBuilds) {
    for (const std::size_t count : {std::size_t{37}, std::size_t{200000}}) {
        SCOPED_TRACE(count);
        QxBoxHierarchy tree;
        const std::vector<double> boxes = randomBoxes(count, 7, 0.0);
        tree.build(boxes);
        ASSERT_FALSE(tree.empty());
        EXPECT_EQ(tree.getOrder().size(), count);
        EXPECT_EQ(tree.heldBytes(), treeBytes(tree));

        // The items moved a little: a refit keeps the tree and holds no more.
        const std::vector<double> moved = randomBoxes(count, 7, 0.001);
        ASSERT_TRUE(tree.refit(count, [&](std::size_t item, double* box) {
            for (int k = 0; k < 6; ++k)
                box[k] = moved[6 * item + static_cast<std::size_t>(k)];
        }));
        EXPECT_EQ(tree.heldBytes(), treeBytes(tree));

        // A second build over the same count reuses nothing it should not keep.
        tree.build(moved);
        EXPECT_EQ(tree.heldBytes(), treeBytes(tree));
    }
}

} // namespace
