// Surface edge extrusion and the offsets of control nets and control
// polygons, on kernel shapes.

#include "nurbs/QxControlNetOffset.h"
#include "nurbs/QxSurfaceEdgeExtrusion.h"
#include "tests/commands/nurbs/nurbs_edit_test_shapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace net = nurbs_edit_test;

namespace {

Qx3DPoint extrusionGridPoint(const QxNurbsSurface& s, int i, int j) {
    Qx3DPoint p;
    EXPECT_TRUE(s.getControlPoint3D(static_cast<unsigned>(i), static_cast<unsigned>(j), p));
    return p;
}

} // namespace

TEST(SurfaceEdgeExtrusionTest, StraightEdgeHasNoNormal) {
    // A bent bicubic patch whose u-end column is straight.
    const QxNurbsSurface s = net::patch(4, 4, 3, 3, [](int i, int j) {
        return Qx3DPoint(i, j, i < 3 ? 0.3 * i * (j % 2) : 0.0);
    });
    const QxNurbsSurface g = extrudeSurfaceEdges(s, extrudeUEnd, 0.0, 1.0);
    ASSERT_FALSE(g.isEmpty());
    ASSERT_EQ(g.getControlPointCount(1), 7);
    net::expectKnots(g.getKnotVector(1), {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2});
    net::expectKnots(g.getKnotVector(2), s.getKnotVector(2));
    for (int j = 0; j < 4; ++j)
        for (int i = 3; i < 7; ++i)
            net::expectNear(extrusionGridPoint(g, i, j), {3, static_cast<double>(j), 0});
}

TEST(SurfaceEdgeExtrusionTest, CylinderRimBecomesAFlange) {
    const QxNurbsSurface tube = net::cylinder(2, 1);
    const QxNurbsSurface g = extrudeSurfaceEdges(tube, extrudeVEnd, 0.5, 0.0);
    ASSERT_FALSE(g.isEmpty());
    EXPECT_TRUE(g.isClosed(1));
    const int nu = g.getControlPointCount(1);
    ASSERT_EQ(g.getControlPointCount(2), 3);
    net::expectKnots(g.getKnotVector(2), {0, 0, 1, 2, 2});
    for (int i = 0; i < nu; ++i) {
        const Qx3DPoint rim = extrusionGridPoint(g, i, 1);
        const Qx3DPoint flange = extrusionGridPoint(g, i, 2);
        const Qx3DPoint inward = Qx3DPoint(-rim.x, -rim.y, 0).normalized();
        net::expectNear(flange, rim + inward * 0.5);
        EXPECT_NEAR(g.getControlPoints()[static_cast<std::size_t>(2 * nu + i)].w,
                    g.getControlPoints()[static_cast<std::size_t>(nu + i)].w, 1e-15);
    }
}

TEST(SurfaceEdgeExtrusionTest, CylinderRimsMoveAlongTheirNormals) {
    const QxNurbsSurface tube = net::cylinder(2, 1);
    const QxNurbsSurface top = extrudeSurfaceEdges(tube, extrudeVEnd, 0.0, 1.0);
    const QxNurbsSurface bottom = extrudeSurfaceEdges(tube, extrudeVStart, 0.0, 1.0);
    ASSERT_FALSE(top.isEmpty());
    ASSERT_FALSE(bottom.isEmpty());
    // The rim's turning normal is the axis; the v-start rim uses it turned
    // over, so the two rims move in opposite senses by 1.
    const double topShift = extrusionGridPoint(top, 0, 2).z - 1.0;
    const double bottomShift = extrusionGridPoint(bottom, 0, 0).z - 0.0;
    EXPECT_NEAR(std::fabs(topShift), 1.0, 1e-12);
    EXPECT_NEAR(bottomShift, -topShift, 1e-12);
    net::expectKnots(bottom.getKnotVector(2), {0, 0, 1, 2, 2});
}

TEST(SurfaceEdgeExtrusionTest, VStartCoversTheColumnsAddedAtTheUEdges) {
    const QxNurbsSurface s = net::flatPatch(4, 4, 3, 3);
    const QxNurbsSurface g =
        extrudeSurfaceEdges(s, extrudeUStart | extrudeUEnd | extrudeVStart, 1.0, 0.0);
    ASSERT_FALSE(g.isEmpty());
    EXPECT_EQ(g.getControlPointCount(1), 10);
    EXPECT_EQ(g.getControlPointCount(2), 7);
    EXPECT_EQ(g.getKnotVector(1).size(), 14u);
    EXPECT_EQ(g.getKnotVector(2).size(), 11u);
    // The u-start edge (x = 0, y 0..3, centre y = 1.5) moves 1 inwards along
    // the edge towards its centre: its point at y = 0 goes to y = 1.
    net::expectNear(extrusionGridPoint(g, 0, 3), {0, 1, 0});
    // The new first row runs over all ten columns of the grown grid, each
    // point moved by the inward amount from the row it was made from.
    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR((extrusionGridPoint(g, i, 0) - extrusionGridPoint(g, i, 3)).length(), 1.0,
                    1e-12)
            << i;
}

TEST(SurfaceEdgeExtrusionTest, DegreeOneDirectionGainsOneRow) {
    const QxNurbsSurface s = net::flatPatch(4, 2, 3, 1);
    const QxNurbsSurface g = extrudeSurfaceEdges(s, extrudeVEnd, 0.0, 0.0);
    ASSERT_FALSE(g.isEmpty());
    EXPECT_EQ(g.getControlPointCount(2), 3);
    net::expectKnots(g.getKnotVector(2), {0, 0, 1, 2, 2});
}

// ---- control-net offset ----------------------------------------------------------

TEST(ControlNetOffsetTest, FlatNetMovesAlongItsNormal) {
    // u along x, v along y: u x v is +z.
    const QxNurbsSurface s = net::flatPatch(4, 3, 3, 2);
    for (const double d : {0.75, 0.0, -1.25}) {
        SCOPED_TRACE(d);
        const std::vector<Qx3DPoint> places = offsetSurfaceControlNet(s, d);
        ASSERT_EQ(places.size(), 12u);
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 4; ++i)
                net::expectNear(places[static_cast<std::size_t>(j * 4 + i)],
                                {static_cast<double>(i), static_cast<double>(j), d});
    }
}

TEST(ControlNetOffsetTest, TiltedNetMovesAlongItsPlaneNormal) {
    // A net in the plane x + y + z = 0 with u x v on the side of (1, 1, 1).
    const Qx3DPoint eu = Qx3DPoint(1, -1, 0) * (1 / std::sqrt(2.0));
    const Qx3DPoint ev = Qx3DPoint::cross(Qx3DPoint(1, 1, 1).normalized(), eu);
    const QxNurbsSurface s = net::patch(3, 3, 2, 2, [&](int i, int j) {
        return eu * (i + 0.2 * j) + ev * (j * 1.5);
    });
    const std::vector<Qx3DPoint> places = offsetSurfaceControlNet(s, 2.0);
    const Qx3DPoint n = Qx3DPoint(1, 1, 1).normalized();
    ASSERT_EQ(places.size(), 9u);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            net::expectNear(places[static_cast<std::size_t>(j * 3 + i)],
                            extrusionGridPoint(s, i, j) + n * 2.0);
}

TEST(ControlNetOffsetTest, ClosedNetMovesItsSeamLikeItsInside) {
    // A square tube: closed in u, degree 1; every face offset outward by d
    // keeps the corners on the diagonals.
    const std::vector<Qx3DPoint> square{{1, -1, 0}, {1, 1, 0}, {-1, 1, 0}, {-1, -1, 0}};
    std::vector<Qx3DPoint> points;
    for (int j = 0; j < 3; ++j)
        for (const Qx3DPoint& p : square)
            points.push_back({p.x, p.y, static_cast<double>(j)});
    const QxNurbsSurface tube({0, 1, 2, 3, 4, 5, 6}, net::clampedKnots(3, 1), 4, 3,
                              net::weighted(points), 1, 1, true, false);
    ASSERT_FALSE(tube.isEmpty());
    const std::vector<Qx3DPoint> places = offsetSurfaceControlNet(tube, 0.5);
    ASSERT_EQ(places.size(), 12u);
    // u runs counter-clockwise seen from +z and v upward: u x v points out.
    for (std::size_t k = 0; k < 12; ++k) {
        const Qx3DPoint& p = points[k];
        net::expectNear(places[k], {p.x * 1.5, p.y * 1.5, p.z});
    }
}

TEST(ControlNetOffsetTest, WeightsDoNotMoveThePlaces) {
    std::vector<Qx4DPoint> grid;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            grid.emplace_back(2.0 * i, 2.0 * j, 0, 2.0);
    const QxNurbsSurface s(net::clampedKnots(3, 2), net::clampedKnots(3, 2), 3, 3, grid, 2, 2,
                           false, false);
    const std::vector<Qx3DPoint> places = offsetSurfaceControlNet(s, 1.0);
    ASSERT_EQ(places.size(), 9u);
    net::expectNear(places[4], {1, 1, 1});
}

// ---- control-polygon offset -------------------------------------------------------

namespace {

const Qx3DPoint offsetWorldAxes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

} // namespace

TEST(ControlPolygonOffsetTest, SquareGrowsOrShrinksByItsOrientation) {
    const std::vector<Qx3DPoint> ccw{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const std::vector<Qx3DPoint> cw{{0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}};
    Qx3DPoint n;
    ASSERT_TRUE(controlPolygonNormal(ccw, offsetWorldAxes, n));
    net::expectNear(n, {0, 0, 1});
    const std::vector<Qx3DPoint> grown = offsetControlPolygon(ccw, true, n, 0.25);
    const std::vector<Qx3DPoint> grownExpected{
        {-0.25, -0.25, 0}, {1.25, -0.25, 0}, {1.25, 1.25, 0}, {-0.25, 1.25, 0}};
    ASSERT_EQ(grown.size(), 4u);
    for (std::size_t k = 0; k < 4; ++k)
        net::expectNear(grown[k], grownExpected[k]);

    ASSERT_TRUE(controlPolygonNormal(cw, offsetWorldAxes, n));
    net::expectNear(n, {0, 0, 1});
    const std::vector<Qx3DPoint> shrunk = offsetControlPolygon(cw, true, n, 0.25);
    const std::vector<Qx3DPoint> shrunkExpected{
        {0.25, 0.75, 0}, {0.75, 0.75, 0}, {0.75, 0.25, 0}, {0.25, 0.25, 0}};
    for (std::size_t k = 0; k < 4; ++k)
        net::expectNear(shrunk[k], shrunkExpected[k]);
}

TEST(ControlPolygonOffsetTest, OpenPolygonsAndStraightOnes) {
    // Open: the ends move straight sideways, the inner point to the meeting
    // of the moved legs.
    const std::vector<Qx3DPoint> corner{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}};
    Qx3DPoint n;
    ASSERT_TRUE(controlPolygonNormal(corner, offsetWorldAxes, n));
    const std::vector<Qx3DPoint> moved = offsetControlPolygon(corner, false, n, 1.0);
    ASSERT_EQ(moved.size(), 3u);
    net::expectNear(moved[0], {0, -1, 0});
    net::expectNear(moved[1], {3, -1, 0});
    net::expectNear(moved[2], {3, 2, 0});

    // Straight along X with the world system: the side is -Z.
    const std::vector<Qx3DPoint> line{{0, 0, 0}, {1, 0, 0}, {3, 0, 0}};
    ASSERT_TRUE(controlPolygonNormal(line, offsetWorldAxes, n));
    net::expectNear(n, {0, -1, 0});
    const std::vector<Qx3DPoint> down = offsetControlPolygon(line, false, n, 0.5);
    for (std::size_t k = 0; k < 3; ++k)
        net::expectNear(down[k], line[k] - Qx3DPoint(0, 0, 0.5));

    // Two points: both move sideways.
    const std::vector<Qx3DPoint> pair{{0, 0, 0}, {0, 2, 0}};
    ASSERT_TRUE(controlPolygonNormal(pair, offsetWorldAxes, n));
    const std::vector<Qx3DPoint> pairMoved = offsetControlPolygon(pair, false, n, 1.0);
    ASSERT_EQ(pairMoved.size(), 2u);
    EXPECT_NEAR((pairMoved[0] - pair[0]).length(), 1.0, 1e-12);
    net::expectNear(pairMoved[1] - pair[1], pairMoved[0] - pair[0]);
}

TEST(ControlPolygonOffsetTest, CollinearTurnsAreIgnoredAndBentPolygonsRefused) {
    // Three collinear points and a fourth off the line: planar; the middle
    // point of the straight run moves straight sideways.
    const std::vector<Qx3DPoint> run{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}};
    Qx3DPoint n;
    ASSERT_TRUE(controlPolygonNormal(run, offsetWorldAxes, n));
    const std::vector<Qx3DPoint> moved = offsetControlPolygon(run, false, n, 0.5);
    net::expectNear(moved[1], {1, -0.5, 0});
    const std::vector<Qx3DPoint> bent{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 1}};
    EXPECT_FALSE(controlPolygonNormal(bent, offsetWorldAxes, n));
}
