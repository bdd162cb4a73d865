/*
 * Checks QxPointIndex on small fixed sets of points: the order in which a cube query returns
 * entries, removal by value, and what remains after erasing and clearing. The tests fill an index
 * of their own and read its state back through findAllWithin, findFirstWithin or the bounding box.
 * Expected lists are in scan order, which follows the axis of largest spread and, for equal keys,
 * insertion order.
 */
#include "geometry/QxPointIndex.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// Returns the box as max x, y, z, then min x, y, z.
std::array<double, 6> pointIndex3dBoxOf(const QxPointIndex& index) {
    std::array<double, 6> b{};
    index.getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
    return b;
}

TEST(PointIndex3DTest, PointsOnALineParallelToYAreScannedInYOrder) {
    // Equal x and z keys would keep insertion order; the y map reverses it.
    QxPointIndex index;
    for (int i = 0; i < 5; ++i) {
        index.insert(2.0, 4.0 - i, -1.0, i);
    }
    std::vector<QxPointIndexValue> out;
    EXPECT_TRUE(index.findAllWithin(Qx3DPoint(2.0, 2.0, -1.0), 1.0, out));
    EXPECT_EQ(out, (std::vector<QxPointIndexValue>{3, 2, 1}));
    // The cube reaches from y = -3 to y = 7 and takes in all five points; value 4 was stored at y
    // = 0, the lowest.
    ASSERT_NE(index.findFirstWithin(Qx3DPoint(2.0, 2.0, -1.0), 5.0), nullptr);
    EXPECT_EQ(index.findFirstWithin(Qx3DPoint(2.0, 2.0, -1.0), 5.0)->value, 4);
}

TEST(PointIndex3DTest, RemoveNearErasesOnlyMatchingValuesInTheCube) {
    struct Case {
        const char* name;
        Qx3DPoint centre;
        QxPointIndexValue value;
        double d;
        bool removed;
        std::vector<QxPointIndexValue> left;
    };
    const Case cases[] = {
        {"both entries with the value at the place", {0, 0, 0}, 7, 0.1, true, {8, 7}},
        {"value absent", {0, 0, 0}, 9, 0.1, false, {7, 8, 7, 7}},
        {"value only outside the cube", {3, 0, 0}, 8, 0.1, false, {7, 8, 7, 7}},
        {"cube bound inclusive", {0.1, 0, 0}, 7, 0.1, true, {8, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QxPointIndex index;
        index.insert(0, 0, 0, 7);
        index.insert(0, 0, 0, 8);
        index.insert(0, 0, 0, 7);
        index.insert(1, 0, 0, 7);
        EXPECT_EQ(index.removeNear(c.centre, c.value, c.d), c.removed);
        std::vector<QxPointIndexValue> out;
        // A half-width of 2 also reaches the entry at x = 1, so the list holds all that is left.
        index.findAllWithin(Qx3DPoint(0, 0, 0), 2.0, out);
        EXPECT_EQ(out, c.left);
    }
}

TEST(PointIndex3DTest, EraseAndClearKeepTheBox) {
    QxPointIndex index;
    EXPECT_EQ(index.findFirstWithin(Qx3DPoint(), 1e9), nullptr);
    index.insert(0, 0, 0, 1);
    index.insert(5, -2, 3, 2);
    // The box around (0, 0, 0) and (5, -2, 3). Recomputed after the erase below, it would shrink
    // to the origin.
    const std::array<double, 6> grown = {5, 0, 3, 0, -2, 0};
    EXPECT_EQ(pointIndex3dBoxOf(index), grown);
    EXPECT_TRUE(index.erase(index.findFirstWithin(Qx3DPoint(5, -2, 3), 0.0)));
    EXPECT_EQ(pointIndex3dBoxOf(index), grown);
    EXPECT_EQ(index.findFirstWithin(Qx3DPoint(5, -2, 3), 0.5), nullptr);
    index.clear();
    EXPECT_TRUE(index.isEmpty());
    EXPECT_EQ(pointIndex3dBoxOf(index), grown);
    EXPECT_EQ(index.findFirstWithin(Qx3DPoint(), 1e9), nullptr);
    // The index stays usable after clear.
    index.insert(1, 1, 1, 3);
    ASSERT_NE(index.findFirstWithin(Qx3DPoint(1, 1, 1), 0.0), nullptr);
}

} // namespace
