// Joining two surfaces along one edge of each, on kernel shapes.

#include "nurbs/QxSurfaceJoin.h"
#include "tests/commands/nurbs/nurbs_edit_test_shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace net = nurbs_edit_test;

namespace {

Qx3DPoint joinGridPoint(const QxNurbsSurface& s, int i, int j) {
    Qx3DPoint p;
    EXPECT_TRUE(s.getControlPoint3D(static_cast<unsigned>(i), static_cast<unsigned>(j), p));
    return p;
}

} // namespace

TEST(SurfaceJoinTest, SharedEdgeJoinsWithoutBridge) {
    const QxNurbsSurface a = net::flatPatch(4, 4, 3, 3, 0);
    const QxNurbsSurface b = net::flatPatch(4, 4, 3, 3, 3);
    const QxNurbsSurface s = joinSurfaces(a, QxSurfaceEdge::uEnd, b, QxSurfaceEdge::uStart);
    ASSERT_FALSE(s.isEmpty());
    EXPECT_EQ(s.getControlPointCount(1), 7);
    EXPECT_EQ(s.getControlPointCount(2), 4);
    net::expectKnots(s.getKnotVector(1), {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2});
    EXPECT_EQ(s.getKnotMultiplicity(1.0, 1), 3);
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 7; ++i)
            net::expectNear(joinGridPoint(s, i, j), {static_cast<double>(i), static_cast<double>(j), 0});
    EXPECT_FALSE(s.isClosed(1));
    EXPECT_FALSE(s.isClosed(2));
}

TEST(SurfaceJoinTest, EdgesApartAreBridgedAlongTheLegs) {
    // The second patch starts 2 beyond the first: the bridge points lie on
    // the legs' lines at half the gap (1) from each edge.
    const QxNurbsSurface a = net::patch(4, 3, 3, 2, [](int i, int j) {
        return Qx3DPoint(i, j, 0);
    });
    const QxNurbsSurface b = net::patch(4, 3, 3, 2, [](int i, int j) {
        return Qx3DPoint(5 + i, j, 0.5 * i);
    });
    const QxNurbsSurface s = joinSurfaces(a, QxSurfaceEdge::uEnd, b, QxSurfaceEdge::uStart);
    ASSERT_FALSE(s.isEmpty());
    ASSERT_EQ(s.getControlPointCount(1), 4 + 4 + 3 - 1);
    EXPECT_EQ(s.getDegree(2), 2);
    net::expectKnots(s.getKnotVector(1), {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3});
    for (int j = 0; j < 3; ++j) {
        const double half = 0.5 * std::sqrt(4.0);
        net::expectNear(joinGridPoint(s, 4, j), {3 + half, static_cast<double>(j), 0});
        // Back along the second patch's first leg (1, 0, 0.5), length 1.
        const Qx3DPoint leg = Qx3DPoint(1, 0, 0.5).normalized();
        net::expectNear(joinGridPoint(s, 5, j), Qx3DPoint(5, j, 0) - leg * half);
        net::expectNear(joinGridPoint(s, 6, j), {5, static_cast<double>(j), 0});
    }
}

TEST(SurfaceJoinTest, LowDegreesBecomeCubicInU) {
    const QxNurbsSurface a = net::flatPatch(2, 2, 1, 1, 0);
    const QxNurbsSurface b = net::flatPatch(3, 2, 2, 1, 1);
    const QxNurbsSurface s = joinSurfaces(a, QxSurfaceEdge::uEnd, b, QxSurfaceEdge::uStart);
    ASSERT_FALSE(s.isEmpty());
    EXPECT_EQ(s.getDegree(1), 3);
    EXPECT_EQ(s.getDegree(2), 1);
    // Both raised to 4 points in u, coincident: 4 + 4 - 1.
    EXPECT_EQ(s.getControlPointCount(1), 7);
}

TEST(SurfaceJoinTest, EdgesAreTurnedToMeet) {
    // Both patches have their v-start row on the line y = 0, one below it,
    // the other above it.
    const QxNurbsSurface below = net::patch(4, 4, 3, 3, [](int i, int j) {
        return Qx3DPoint(i, -j, 0);
    });
    const QxNurbsSurface above = net::patch(4, 4, 3, 3, [](int i, int j) {
        return Qx3DPoint(i, j, 0);
    });
    const QxNurbsSurface aboveBack = net::patch(4, 4, 3, 3, [](int i, int j) {
        return Qx3DPoint(3 - i, j, 0);
    });
    struct Case {
        const char* name;
        const QxNurbsSurface* second;
        int countU;
    };
    // Edges running the same way coincide; running opposite ways they are
    // not turned to match, so a bridge spans between them.
    const Case cases[] = {
        {"same direction", &above, 7},
        {"opposite direction", &aboveBack, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QxNurbsSurface s = joinSurfaces(below, QxSurfaceEdge::vStart, *c.second,
                                              QxSurfaceEdge::vStart);
        ASSERT_FALSE(s.isEmpty());
        EXPECT_EQ(s.getControlPointCount(1), c.countU);
        EXPECT_EQ(s.getControlPointCount(2), 4);
        // u runs from the far side of the first patch to the far side of
        // the second.
        EXPECT_NEAR(joinGridPoint(s, 0, 0).y, -3, 1e-9);
        EXPECT_NEAR(joinGridPoint(s, c.countU - 1, 0).y, 3, 1e-9);
    }
}

TEST(SurfaceJoinTest, TubesJoinToAClosedTube) {
    const QxNurbsSurface lower = net::cylinder(1, 1, 2, 1);
    const QxNurbsSurface upper = net::cylinder(1, 1, 2, 1, 1);
    // The tube runs around u: its rims are the v edges.
    const QxNurbsSurface s = joinSurfaces(lower, QxSurfaceEdge::vEnd, upper, QxSurfaceEdge::vStart);
    ASSERT_FALSE(s.isEmpty());
    EXPECT_FALSE(s.isClosed(1));
    EXPECT_TRUE(s.isClosed(2));
}
