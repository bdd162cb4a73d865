// The planar index as the trim code uses it: exact point queries, several ids
// at one position, and removal by position and id.
#include "geometry/QxPointIndex2D.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> idsIn(const QxPointIndex2D<int>& index, double maxX, double maxY, double minX,
                       double minY) {
    std::vector<int> out;
    index.collectInBox(out, maxX, maxY, minX, minY);
    return out;
}

TEST(PointIndex2DCases, PointSizedBoxFindsEveryPointExactlyThere) {
    // Spread along x or along y, so both scan orders are used.
    for (const bool alongX : {true, false}) {
        QxPointIndex2D<int> index;
        const double spread = 10.0;
        index.insert(alongX ? spread : 0.0, alongX ? 0.0 : spread, 0);
        index.insert(0.25, 0.75, 1);
        index.insert(0.25 + 1e-12, 0.75, 2);
        index.insert(0.25, 0.75, 3);
        index.insert(0.25, 0.75 - 1e-12, 4);
        EXPECT_EQ(idsIn(index, 0.25, 0.75, 0.25, 0.75), (std::vector<int>{1, 3})) << alongX;
    }
}

TEST(PointIndex2DCases, RemovingOneOfTwoIdsAtOnePosition) {
    QxPointIndex2D<int> index;
    index.insert(1.0, 2.0, 7);
    index.insert(-3.0, 5.0, 1);
    index.insert(1.0, 2.0, 4);
    // Both, in insertion order.
    EXPECT_EQ(idsIn(index, 1.0, 2.0, 1.0, 2.0), (std::vector<int>{7, 4}));

    EXPECT_TRUE(index.removeNear(1.0 + 4e-5, 2.0 - 4e-5, 7));
    EXPECT_EQ(idsIn(index, 1.0, 2.0, 1.0, 2.0), (std::vector<int>{4}));
    EXPECT_EQ(index.getCount(), 2);
    // Already gone.
    EXPECT_FALSE(index.removeNear(1.0, 2.0, 7));
}

TEST(PointIndex2DCases, RemoveWithForeignIdChangesNothing) {
    QxPointIndex2D<int> index;
    index.insert(0.5, 0.5, 1);
    index.insert(0.5, 0.5, 2);
    index.insert(0.7, 0.5, 3);
    struct Case {
        double x, y;
        int id;
    };
    // An id stored elsewhere, an id stored nowhere, a stored id just beyond
    // the tolerance.
    const Case cases[] = {{0.5, 0.5, 3}, {0.5, 0.5, 99}, {0.5 + 6e-5, 0.5, 1}};
    for (const Case& c : cases) {
        EXPECT_FALSE(index.removeNear(c.x, c.y, c.id)) << c.id;
        EXPECT_EQ(index.getCount(), 3);
        EXPECT_EQ(idsIn(index, 1, 1, 0, 0), (std::vector<int>{1, 2, 3}));
    }
}

TEST(PointIndex2DCases, BoxNeverShrinksAndEmptiedIndexFindsNothing) {
    QxPointIndex2D<int> index;
    double maxX = 0, maxY = 0, minX = 0, minY = 0;
    index.getBounds(maxX, maxY, minX, minY);
    EXPECT_EQ(maxX, -9999999999.0);
    EXPECT_EQ(minY, 9999999999.0);
    std::vector<int> out{5};
    EXPECT_FALSE(index.collectInBox(out, 1e9, 1e9, -1e9, -1e9));
    EXPECT_EQ(out, std::vector<int>{5});

    index.insert(-1.0, 4.0, 0);
    index.insert(3.0, -2.0, 1);
    EXPECT_TRUE(index.removeNear(-1.0, 4.0, 0));
    EXPECT_TRUE(index.removeNear(3.0, -2.0, 1));
    EXPECT_EQ(index.getCount(), 0);
    index.getBounds(maxX, maxY, minX, minY);
    EXPECT_EQ(maxX, 3.0);
    EXPECT_EQ(maxY, 4.0);
    EXPECT_EQ(minX, -1.0);
    EXPECT_EQ(minY, -2.0);
    EXPECT_TRUE(idsIn(index, 10, 10, -10, -10).empty());
}

} // namespace
