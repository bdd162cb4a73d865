// HATCH and LEADER: boundary edges of lines, arcs and splines filled with
// triangles, and leaders as polylines.

#include "exchange/dxf/QxDxfHatch.h"

#include "figures/basic/QxPolylineFigure.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxPointList.h"
#include "tests/exchange/dxf_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The edge tests call the arc and spline conversions directly and look at the segments they
// append. The entity tests go the whole way: helpers compose HATCH or LEADER text from group code
// pairs, dxfEntities wraps it, and the fixture imports it and hands back the figures by type.
// Closed boundaries are judged by their triangle count, which for a simple outline of n vertices
// is n - 2.
constexpr double dxfHatchTestPi = 3.14159265358979;

// A HATCH of one edge-defined boundary path; `edges` holds the edges' pairs.
DxfText dxfHatch(const std::string& edges, int edgeCount) {
    // The edges go in between the edge count (93) and the closing pairs. The place matters because
    // edges reuse codes such as 10 and 20, which before the edges give the hatch's own elevation
    // point.
    DxfText t;
    t.pair(0, "HATCH").point(10, 0, 0, 0).point(210, 0, 0, 1).pair(2, "SOLID").pair(70, "1");
    t.pair(71, "0").pair(91, "1").pair(92, "1").pair(93, std::to_string(edgeCount));
    t.raw(edges);
    t.pair(97, "0").pair(75, "1").pair(76, "1").pair(98, "0");
    return t;
}

// Code 72 opens an edge and its value 1 makes it a line. The ends have no z, as a boundary lies in
// the plane of its hatch.
std::string dxfHatchLine(double x0, double y0, double x1, double y1) {
    DxfText t;
    t.pair(72, "1").pair(10, x0).pair(20, y0).pair(11, x1).pair(21, y1);
    return t.text();
}

// Runs counter-clockwise, each side starting where the one before ends and the last returning to
// (0, 0), so the boundary is closed.
std::string dxfHatchSquare() {
    return dxfHatchLine(0, 0, 1, 0) + dxfHatchLine(1, 0, 1, 1) + dxfHatchLine(1, 1, 0, 1) +
           dxfHatchLine(0, 1, 0, 0);
}

} // namespace

TEST(DxfHatchEdgeTest, ArcEdgesRunAsTheirFlagAndAnglesSay) {
    struct Row {
        bool counterClockwise;
        double start, end;
        std::size_t segments;
        double lastAngle;
    };
    // A full turn takes 24 segments, 15 degrees each: 90 degrees give 6, and 10 degrees still give
    // 1. An end below the start goes on past 360, so 300 to 60 sweeps 120 degrees in 8 segments
    // and ends at 420. A sweep of 1e9 degrees is held to one turn. Clockwise angles count
    // negatively: 0 to 90 ends at -90 degrees, the point (1, -1).
    for (const Row& row : std::vector<Row>{
             {true, 0, 360, 24, 2 * dxfHatchTestPi},
             {false, 0, 90, 6, -dxfHatchTestPi / 2},
             {true, 0, 10, 1, 10 * dxfHatchTestPi / 180},
             {true, 0, 1e9, 24, 2 * dxfHatchTestPi},
             {true, 300, 60, 8, 420 * dxfHatchTestPi / 180},
         }) {
        std::vector<Qx3DSegment> segments;
        hatchArcToSegments(segments, row.counterClockwise, 1, 2, 3, row.start, row.end);
        ASSERT_EQ(segments.size(), row.segments) << row.start << " → " << row.end;
        const Qx3DPoint last = segments.back().getEnd();
        EXPECT_NEAR(last.x, 1 + 3 * std::cos(row.lastAngle), 1e-9);
        EXPECT_NEAR(last.y, 2 + 3 * std::sin(row.lastAngle), 1e-9);
        EXPECT_EQ(last.z, 0.0);
        // Compared exactly, without a tolerance: neighbouring segments must share the very same
        // point.
        for (std::size_t i = 1; i < segments.size(); ++i)
            EXPECT_EQ(segments[i].getStart(), segments[i - 1].getEnd()) << "no gap";
    }
}

TEST(DxfHatchEdgeTest, SplineEdgesIgnoreTheirWeightsAndRefuseUnfitLists) {
    // A quadratic Bézier from (0, 0) through control (1, 2) to (2, 0).
    const std::vector<double> xs{0, 1, 2}, ys{0, 2, 0}, knots{0, 0, 0, 1, 1, 1};
    std::vector<Qx3DSegment> segments;
    // Three control points of degree 2 need 3 + 2 + 1 = 6 knots, which is what the list holds.
    hatchSplineToSegments(xs, segments, 2, false, ys, {1, 5, 1}, knots);
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(segments.front().getStart(), Qx3DPoint(0, 0, 0));
    EXPECT_EQ(segments.back().getEnd(), Qx3DPoint(2, 0, 0));
    // At t = 1/2 the non-rational x, y are (1, 1) whatever the weights say.
    EXPECT_NEAR(segments.front().getEnd().x, 1.0, 1e-12);
    // This is the value that tells the two readings apart: with the weights 1, 5, 1 applied, y
    // would be 5 / 3, while x would be 1 either way.
    EXPECT_NEAR(segments.front().getEnd().y, 1.0, 1e-12);
    // Emptied so that whatever is found at the end comes from the three calls below: a weight too
    // few, a degree far beyond the three points, and two knots where six are needed.
    segments.clear();
    hatchSplineToSegments(xs, segments, 2, false, ys, {1, 1}, knots);
    hatchSplineToSegments(xs, segments, 1000000, false, ys, {1, 1, 1}, knots);
    hatchSplineToSegments(xs, segments, 2, false, ys, {1, 1, 1}, {0, 1});
    EXPECT_TRUE(segments.empty());
}

using DxfHatchTest = DxfImportTest;

TEST_F(DxfHatchTest, LineSquareGivesTwoTriangles) {
    ASSERT_TRUE(import(dxfEntities(dxfHatch(dxfHatchSquare(), 4))));
    const auto meshes = figuresOf<QxTriangleMeshFigure>();
    ASSERT_EQ(meshes.size(), 1u);
    EXPECT_EQ(meshes[0]->getMesh()->getFaceCount(), 2);
}

TEST_F(DxfHatchTest, FullCircleArcIsFilled) {
    DxfText arc;
    // A single edge is enough here, because an arc of 360 degrees ends where it starts and so
    // closes the boundary by itself.
    arc.pair(72, "2").pair(10, 0.0).pair(20, 0.0).pair(40, 1.0).pair(50, 0.0).pair(51, 360.0)
        .pair(73, "1");
    ASSERT_TRUE(import(dxfEntities(dxfHatch(arc.text(), 1))));
    const auto meshes = figuresOf<QxTriangleMeshFigure>();
    ASSERT_EQ(meshes.size(), 1u);
    EXPECT_EQ(meshes[0]->getMesh()->getFaceCount(), 22) << "24 boundary vertices";
}

TEST_F(DxfHatchTest, PolylinePathsAndOpenBoundariesMakeNothing) {
    DxfText body;
    body.pair(0, "HATCH").pair(92, "2").pair(72, "1").pair(73, "1").pair(93, "4");
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {1, 0}, {1, 1}, {0, 1}})
        body.pair(10, x).pair(20, y);
    body.pair(97, "0").pair(75, "1");
    // Two sides only, from (0, 0) by (1, 0) to (1, 1): the outline stays open and encloses nothing
    // to fill.
    body.raw(dxfHatch(dxfHatchLine(0, 0, 1, 0) + dxfHatchLine(1, 0, 1, 1), 2).text());
    body.pair(0, "POINT").point(10, 9, 9, 9); // something to read
    ASSERT_TRUE(import(dxfEntities(body)));
    EXPECT_TRUE(figuresOf<QxTriangleMeshFigure>().empty());
    // The whole list is compared, so the open boundary must be dropped without a message of its
    // own.
    EXPECT_EQ(prompts.errors, std::vector<std::u16string>{u"読み込めなかった要素: HATCH polyline boundary × 1"})
        << "the polyline path is named";
}

TEST_F(DxfHatchTest, ExtrudedHatchIsMirrored) {
    DxfText body;
    // With the normal (0, 0, -1) the hatch's own x axis points along world -x, so the square from
    // 0 to 1 must land between -1 and 0. The edge count is left out, and the edges are read all
    // the same.
    body.pair(0, "HATCH").point(210, 0, 0, -1).pair(92, "1").raw(dxfHatchSquare()).pair(75, "1");
    ASSERT_TRUE(import(dxfEntities(body)));
    const auto meshes = figuresOf<QxTriangleMeshFigure>();
    ASSERT_EQ(meshes.size(), 1u);
    double maxX, maxY, maxZ, minX, minY, minZ;
    meshes[0]->getMesh()->getBoundingBox(maxX, maxY, maxZ, minX, minY, minZ);
    EXPECT_NEAR(minX, -1.0, 1e-12);
    EXPECT_NEAR(maxX, 0.0, 1e-12);
}

using DxfLeaderTest = DxfImportTest;

TEST_F(DxfLeaderTest, VerticesBecomeAPolylineInWorldCoordinates) {
    DxfText body;
    // Each further code 10 begins a new vertex. No code 30 is given, so every z must be 0.
    body.pair(0, "LEADER").pair(10, 0.0).pair(20, 0.0).pair(10, 1.0).pair(20, 0.0).pair(10, 1.0)
        .pair(20, 1.0);
    // Leader vertices are world coordinates already. The normal (0, 0, -1), which mirrors a hatch,
    // must leave x at 1 here.
    body.pair(0, "LEADER").point(10, 1, 2, 3).point(10, 4, 5, 6).point(210, 0, 0, -1);
    // The second vertex lacks its y, and this leader must give no figure: two polylines are
    // expected from three leaders.
    body.pair(0, "LEADER").pair(10, 1.0).pair(20, 1.0).pair(10, 2.0);
    ASSERT_TRUE(import(dxfEntities(body)));
    const auto lines = figuresOf<QxPolylineFigure>();
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(lines[0]->getPointList()->getSegmentCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(lines[0]->getPointList()->getSegment(i).segment.getStart().z, 0.0);
        EXPECT_EQ(lines[0]->getPointList()->getSegment(i).segment.getEnd().z, 0.0);
    }
    EXPECT_EQ(lines[1]->getPointList()->getSegment(0).segment.getStart(), Qx3DPoint(1, 2, 3));
}
