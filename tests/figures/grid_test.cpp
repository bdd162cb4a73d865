// The drawing-plane grid's geometry: axes, grid points, the nearest node
// (half way rounds down, off-plane points get none), the boxes and the
// spacing setter.

#include "figures/basic/QxDrawingPlaneGridDrawer.h"
#include "geometry/Qx3DTriangle.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void expectNear(const Qx3DPoint& actual, const Qx3DPoint& expected, double tolerance = 1e-12) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(GridDrawer, DefaultsAndSpacingSetter) {
    QxDrawingPlaneGridDrawer grid;
    EXPECT_EQ(grid.getSpacing(), 5.0);
    EXPECT_EQ(grid.getLineCount(), 80u);
    // A negative spacing is ignored and the old 5 stays, while zero is accepted and stored.
    grid.setSpacing(-1.0);
    EXPECT_EQ(grid.getSpacing(), 5.0);
    grid.setSpacing(0.0);
    EXPECT_EQ(grid.getSpacing(), 0.0);
    EXPECT_FALSE(grid.isSelected());
    EXPECT_EQ(grid.getPartCount(), 1);
}

TEST(GridDrawer, AxesAndGridPointsFollowThePlaneTriangle) {
    struct Case {
        Qx3DTriangle plane;
        Qx3DPoint e1, e2;
    };
    const Case cases[] = {
        {{{0, 0, 0}, {5, 0, 0}, {0, 1, 0}}, {1, 0, 0}, {0, 1, 0}},
        // First direction (0, 0, 1), normal (1, 0, 0).
        {{{0, 0, 0}, {0, 0, 1}, {0, -1, 0}}, {0, 0, 1}, {0, -1, 0}},
    };
    // The first axis is the first edge at unit length, so the edge (5, 0, 0) gives (1, 0, 0). The
    // second lies in the plane at right angles to it, as normal x first axis.
    for (const Case& c : cases) {
        QxDrawingPlaneGridDrawer grid(&c.plane, 10.0);
        Qx3DPoint e1, e2;
        grid.gridAxes(e1, e2);
        expectNear(e1, c.e1);
        expectNear(e2, c.e2);
    }
    const Qx3DTriangle plane({0, 0, 0}, {5, 0, 0}, {0, 1, 0});
    QxDrawingPlaneGridDrawer grid(&plane, 10.0);
    Qx3DPoint p;
    // Indexes count spacings from the first vertex: 2 and -2 at spacing 10 give (20, -20, 0).
    // Fractions are allowed, as 0.5 and 0.25 below show.
    grid.gridPoint(p, 2, -2);
    expectNear(p, {20, -20, 0});
    grid.gridPoint(p, 0.5, 0.25);
    expectNear(p, {5, 2.5, 0});
}

TEST(GridDrawer, NearestNodeRoundsHalfWayDownAndRefusesOffPlanePoints) {
    const Qx3DTriangle plane({0, 0, 0}, {5, 0, 0}, {0, 1, 0});
    QxDrawingPlaneGridDrawer grid(&plane, 10.0);
    struct Case {
        Qx3DPoint p;
        bool found;
        int i, j;
    };
    // Coordinates are divided by the spacing and then rounded as ceil(x - 0.5) would: -15 gives
    // -1.5 and so -2, and 14.99 gives 1.499 and so 1. The last two rows bracket the plane
    // tolerance between 0.00004 and 0.0001.
    const Case cases[] = {
        {{5, 5, 0}, true, 0, 0},      // half way: the lower index
        {{-5, -15, 0}, true, -1, -2}, // also for negative indexes
        {{5.001, 14.99, 0}, true, 1, 1},
        {{21, -19, 0.00004}, true, 2, -2}, // within the tolerance of the plane
        {{21, -19, 0.0001}, false, 0, 0},  // off the plane
    };
    for (const Case& c : cases) {
        // Values no row expects, so that a refusal can be seen to leave both outputs alone.
        int i = 99;
        int j = 99;
        EXPECT_EQ(grid.nearestNode(c.p, i, j), c.found);
        EXPECT_EQ(i, c.found ? c.i : 99);
        EXPECT_EQ(j, c.found ? c.j : 99);
    }
    int i = 99, j = 99;
    // The origin is a node at any spacing, so this refusal comes from the spacing being too small.
    grid.setSpacing(0.00001);
    EXPECT_FALSE(grid.nearestNode({0, 0, 0}, i, j));
    // Three points on one line span no plane, so there are no axes to measure along.
    const Qx3DTriangle flat({0, 0, 0}, {1, 0, 0}, {2, 0, 0});
    QxDrawingPlaneGridDrawer degenerate(&flat);
    EXPECT_FALSE(degenerate.nearestNode({0, 0, 0}, i, j));
    EXPECT_EQ(i, 99);
}

TEST(GridDrawer, SnappedNodeLiesWithinHalfASpacingOnTiltedPlanes) {
    // Planes whose first solvable coordinate pair is (x, y), (y, z) and (x, z).
    const Qx3DTriangle planes[] = {
        {{1, 2, 3}, {4, 6, 3}, {0, 5, 4}},
        {{1, 2, 3}, {1, 5, 7}, {1, -4, 3}},
        {{1, 2, 3}, {1, 2, 8}, {4, 2, 3}},
    };
    for (const Qx3DTriangle& plane : planes) {
        QxDrawingPlaneGridDrawer grid(&plane, 0.7);
        Qx3DPoint e1, e2;
        grid.gridAxes(e1, e2);
        // Fifty repeatable points, up to 20 units from the first vertex along either axis.
        for (int k = 0; k < 50; ++k) {
            const double a = std::sin(k * 1.3) * 20.0;
            const double b = std::cos(k * 0.7) * 20.0;
            const Qx3DPoint p = plane.getVertex0() + e1 * a + e2 * b;
            int i = 0, j = 0;
            // Rounding puts p slightly off the tilted plane; the tolerance has to absorb that.
            ASSERT_TRUE(grid.nearestNode(p, i, j));
            Qx3DPoint node;
            grid.gridPoint(node, i, j);
            const Qx3DPoint d = p - node;
            // Half of the spacing 0.7 is 0.35, measured along each unit axis on its own. The small
            // extra covers rounding for points close to half way.
            EXPECT_LE(std::fabs(Qx3DPoint::dot(d, e1)), 0.35 + 1e-9);
            EXPECT_LE(std::fabs(Qx3DPoint::dot(d, e2)), 0.35 + 1e-9);
        }
    }
}

TEST(GridDrawer, HasNoBoxAndAnEmptyBoxUnderAMatrix) {
    const Qx3DTriangle plane({0, 0, 0}, {5, 0, 0}, {0, 1, 0});
    QxDrawingPlaneGridDrawer grid(&plane);
    // Six different values, so that a write to any of them would show.
    double b[6] = {1, 2, 3, 4, 5, 6};
    grid.getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(b[k], k + 1.0);
    Qx3DTMatrix m;
    grid.getTransformedBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5], m);
    // The first three outputs are the maxima and the last three the minima. An inverted box adds
    // nothing when boxes are merged.
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(b[k], -9999999999.0);
        EXPECT_EQ(b[k + 3], 9999999999.0);
    }
}

} // namespace
