// The sweep along a path: the placement rule's stations, the triangles of
// straight sweeps, the surfaces, curves and polylines of curved ones, and
// the operation's path picking and OK on a real document.

#include "operations/QxSweepAlongPath.h"
#include "operations/QxSweepAlongPathHandler.h"
#include "geometry/QxSweepPlacement.h"
#include "nurbs/QxSweepSurfaces.h"
#include "operations/QxSweepTriangles.h"

#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleMeshServices.h"
#include "document/QxUndoHistory.h"
#include "geometry/QxPointList.h"
#include "nurbs/QxArcCurve.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"
#include "tests/interaction/pick_operation_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

// Compares the coordinates one by one, each within an absolute tolerance. EXPECT lets the test go
// on after a mismatch, so one run shows every station that is off, with `what` naming the case.
void sweepExpectNear(const Qx3DPoint& a, const Qx3DPoint& b, const char* what = "",
                     double tolerance = 1e-9) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

// False as soon as one coordinate is NaN or infinite. An empty list counts as finite, so the tests
// check the number of stations first.
bool sweepFinite(const std::vector<Qx3DPoint>& points) {
    for (const Qx3DPoint& p : points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return false;
    return true;
}

// Joins n points into n - 1 segments, or n when closed. The closing segment runs from the last
// point to the first, so a closed call needs at least one point.
std::vector<Qx3DSegment> sweepPolygon(const std::vector<Qx3DPoint>& points, bool closed) {
    std::vector<Qx3DSegment> segments;
    // Written as i + 1 < size() because size() - 1 would wrap round to a huge unsigned value for
    // an empty list.
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        segments.emplace_back(points[i], points[i + 1]);
    if (closed)
        segments.emplace_back(points.back(), points.front());
    return segments;
}

// A square of side 2 about the X axis in the plane x = 0, counter-clockwise
// seen from +X (or clockwise).
std::vector<Qx3DSegment> sweepSquareSection(bool counterClockwise, double x = 0.0) {
    std::vector<Qx3DPoint> corners{{x, -1, -1}, {x, 1, -1}, {x, 1, 1}, {x, -1, 1}};
    // Reversing the corners keeps the same square but turns every segment round, which is what
    // decides the side the swept faces look to.
    if (!counterClockwise)
        std::reverse(corners.begin(), corners.end());
    return sweepPolygon(corners, true);
}

// Topology is built once, after the last triangle, because the callers go on to ask whether the
// mesh is closed and what volume it has.
std::unique_ptr<QxTriangleMesh> sweepMeshOf(const std::vector<Qx3DTriangle>& triangles) {
    auto mesh = std::make_unique<QxTriangleMesh>();
    for (const Qx3DTriangle& t : triangles)
        mesh->addTriangle(t, 1e-5);
    mesh->buildTopology();
    return mesh;
}

// Returns the stations point by point: with m path segments, point i has its m + 1 stations from
// index i * (m + 1) on. Mind the order of the flags: this helper takes `closed` early and `centre`
// last, while sweepPointsAlongPath wants centre before closed.
std::vector<Qx3DPoint> stationsOf(const std::vector<Qx3DPoint>& points,
                                  const std::vector<Qx3DSegment>& path, bool closed,
                                  double scale = 1.0, double twist = 0.0, bool centre = false) {
    std::vector<Qx3DPoint> out;
    sweepPointsAlongPath(points, out, path, centre, closed, false, scale, twist);
    return out;
}

// Scale and twist grow from nothing at the path's start to their full values at its end, so with
// one segment the first station shows neither and the second shows both.
TEST(SweepStationsTest, OneSegmentIsTwistedAndScaledAboutItsEnd) {
    const std::vector<Qx3DPoint> s =
        stationsOf({{-3, 0, 1}}, {Qx3DSegment({0, 0, 0}, {10, 0, 0})}, false, 2.0,
                   std::numbers::pi / 2);
    ASSERT_EQ(s.size(), 2u);
    // The point starts 3 behind the start plane x = 0. That distance is dropped, not carried
    // along: only y and z survive into the first station.
    sweepExpectNear(s[0], {0, 0, 1}, "moved along the segment onto the start plane");
    // (10, 0, 1) turned a quarter about +X at (10, 0, 0), then doubled.
    sweepExpectNear(s[1], {10, -2, 0}, "end station");
}

TEST(SweepStationsTest, WithoutTwistAndScaleASquareSectionIsCopiedUnchanged) {
    const std::vector<Qx3DSegment> path =
        sweepPolygon({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, false);
    const std::vector<Qx3DPoint> corners{{0, -1, -1}, {0, 1, -1}, {0, 1, 1}};
    const std::vector<Qx3DPoint> s = stationsOf(corners, path, false);
    // Three corners times three stations. Index i * 3 + j is corner i at station j, so s[4] is the
    // corner (0, 1, -1) moved to x = 10.
    ASSERT_EQ(s.size(), 9u);
    for (std::size_t i = 0; i < corners.size(); ++i)
        for (std::size_t j = 0; j < 3; ++j)
            sweepExpectNear(s[i * 3 + j], corners[i] + Qx3DPoint(10.0 * j, 0, 0));
}

TEST(SweepStationsTest, ASecondSegmentEndingAtTheFirstStartIsWalkedBackwards) {
    const std::vector<Qx3DSegment> forward = sweepPolygon({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, false);
    // The list now begins with (10, 0, 0)-(10, 10, 0), and its second segment ends at that start.
    // Both lists therefore describe the same walk from (0, 0, 0) to (10, 10, 0).
    const std::vector<Qx3DSegment> backward{forward[1], forward[0]};
    // Scale and twist are set so that the direction of the walk matters: walked from the other
    // end, they would grow towards the wrong side and the stations would differ.
    const std::vector<Qx3DPoint> a = stationsOf({{0, 1, 2}}, forward, false, 1.5, 0.3);
    const std::vector<Qx3DPoint> b = stationsOf({{0, 1, 2}}, backward, false, 1.5, 0.3);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        sweepExpectNear(a[i], b[i]);
    const std::vector<Qx3DPoint> plain = stationsOf({{0, 1, 2}}, backward, false);
    // The corner at (10, 0, 0) turns from +X to +Y, so its mitre plane is (x - 10) + y = 0. The
    // point travels along +X with y = 1 and meets that plane at x = 9.
    sweepExpectNear(plain[1], {9, 1, 2}, "on the mitre plane of the corner");
}

TEST(SweepStationsTest, AClosedPathGivesTheSameStationsWhateverItsFirstSegment) {
    const std::vector<Qx3DPoint> square{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    std::vector<Qx3DSegment> path = sweepPolygon(square, true);
    // Both points lie closest to the corner (10, 0, 0), which fixes where the walk begins however
    // the segments are listed.
    const std::vector<Qx3DPoint> section{{9, 1, 1}, {9, 1, -1}};
    const std::vector<Qx3DPoint> a = stationsOf(section, path, true, 1.0, 0.0);
    // Moves the first segment to the end of the list. The loop and its direction stay the same,
    // only the entry point of the list changes.
    std::rotate(path.begin(), path.begin() + 1, path.end());
    const std::vector<Qx3DPoint> b = stationsOf(section, path, true, 1.0, 0.0);
    // Two points with five stations each: four segments, and the start once more at the end. The
    // repeat equals the first station only because there is no scale or twist.
    ASSERT_EQ(a.size(), 10u);
    for (std::size_t i = 0; i < a.size(); ++i)
        sweepExpectNear(a[i], b[i]);
    // Walked from the nearest start, (10, 0, 0): the last station is the first.
    sweepExpectNear(a[0], a[4]);
}

// The middle segment has no direction of its own, yet it still adds a station, so three segments
// give four.
TEST(SweepStationsTest, AZeroLengthSegmentTakesItsMitresFromItsNeighbours) {
    const std::vector<Qx3DSegment> path{Qx3DSegment({0, 0, 0}, {10, 0, 0}),
                                        Qx3DSegment({10, 0, 0}, {10, 0, 0}),
                                        Qx3DSegment({10, 0, 0}, {10, 10, 0})};
    const std::vector<Qx3DPoint> s = stationsOf({{0, -1, 0}}, path, false);
    ASSERT_EQ(s.size(), 4u);
    // Normalising a zero direction would give NaN, so this is checked before any position is
    // compared.
    ASSERT_TRUE(sweepFinite(s));
    // The point reaches x = 10 with y = -1, stands still over the segment without length, and then
    // runs along +Y to the end plane y = 10. A direct corner from +X to +Y would have put it at
    // (11, -1, 0) instead.
    sweepExpectNear(s[1], {10, -1, 0});
    sweepExpectNear(s[2], {10, -1, 0});
    sweepExpectNear(s[3], {10, 10, 0});
}

TEST(SweepStationsTest, OppositeSegmentsGiveFiniteStationsWithTheScaleApplied) {
    const std::vector<Qx3DSegment> path{Qx3DSegment({0, 0, 0}, {10, 0, 0}),
                                        Qx3DSegment({10, 0, 0}, {0, 0, 0})};
    // Two segments give three stations. The last one is only required to be finite, the first two
    // are compared in full.
    const std::vector<Qx3DPoint> s = stationsOf({{0, 1, 0}}, path, false, 2.0, 1.0);
    ASSERT_EQ(s.size(), 3u);
    ASSERT_TRUE(sweepFinite(s));
    // The second segment ends where the first starts: the walk starts at
    // (10, 0, 0) on the second one. The joint's mitre plane has no normal,
    // so the station stays; halfway the scale 1.5 about the joint (0, 0, 0)
    // applies without a turn.
    sweepExpectNear(s[0], {10, 1, 0});
    // One of two segments is done, so the scale is 1 + (2 - 1) / 2 = 1.5, and (10, 1, 0) becomes
    // (15, 1.5, 0). Half the twist would have moved the point out of z = 0, so z = 0 shows that no
    // turn took place.
    sweepExpectNear(s[1], {15, 1.5, 0});
}

// Two points span a line and not a plane, so the section has no normal of its own and one has to
// be chosen for it.
TEST(SweepStationsTest, ACentredTwoPointSectionAlongZLiesSquareToThePath) {
    const QxSweepSection section = sweepPointSection({{0, 0, 0}, {0, 0, 2}});
    sweepExpectNear(section.normal, {0, 0, 1}, "the rule's zero vector replaced");
    // The path starts away from the origin and the section, so a station at x = 5 can only come
    // from moving the section onto the path's start plane.
    const std::vector<Qx3DPoint> s =
        stationsOf({{0, 0, 0}, {0, 0, 2}}, {Qx3DSegment({5, 5, 5}, {15, 5, 5})}, false, 2.0, 0.5,
                   true);
    ASSERT_EQ(s.size(), 4u);
    EXPECT_TRUE(sweepFinite(s));
    EXPECT_NEAR(s[0].x, 5.0, 1e-9) << "centred on the path's start plane";
}

TEST(SweepTrianglesTest, AClosedSquareWithEndFacesIsAClosedOutwardBox) {
    std::vector<Qx3DTriangle> triangles;
    sweepSegmentsAlongSegment(sweepSquareSection(true), triangles,
                              Qx3DSegment({0, 0, 0}, {10, 0, 0}), false, true, 1.0, 0.0);
    // Four section edges give two triangles each, and the two end squares two each: 8 + 4 = 12.
    ASSERT_EQ(triangles.size(), 12u);
    const std::unique_ptr<QxTriangleMesh> mesh = sweepMeshOf(triangles);
    EXPECT_TRUE(mesh->isClosed());
    double volume = 0.0;
    Qx3DPoint centre;
    ASSERT_TRUE(computeVolume(*mesh, volume, centre));
    // The section is 2 by 2 and the path 10 long, hence 2 * 2 * 10 = 40.
    EXPECT_NEAR(std::fabs(volume), 40.0, 1e-9);
}

struct SweepTubeCase {
    const char* name;
    bool counterClockwise;
    // Sign expected of the dot product between a face's normal and the direction away from the
    // axis: 1 for faces looking out, -1 for faces looking in. Multiplying by it lets one
    // comparison serve both cases.
    double outward;
};

class SweepTubeTest : public ::testing::TestWithParam<SweepTubeCase> {};

TEST_P(SweepTubeTest, WithoutEndFacesTheTubeFacesFollowTheSectionsTurn) {
    std::vector<Qx3DTriangle> triangles;
    sweepSegmentsAlongSegment(sweepSquareSection(GetParam().counterClockwise), triangles,
                              Qx3DSegment({0, 0, 0}, {10, 0, 0}), false, false, 1.0, 0.0);
    // Only the strips are left: four edges with two triangles each.
    ASSERT_EQ(triangles.size(), 8u);
    for (const Qx3DTriangle& t : triangles) {
        // The normal follows from the order of the vertices, so this tests the winding of each
        // triangle and not a stored normal.
        const Qx3DPoint n = Qx3DPoint::cross(t.getVertex1() - t.getVertex0(),
                                             t.getVertex2() - t.getVertex0());
        const Qx3DPoint middle = (t.getVertex0() + t.getVertex1() + t.getVertex2()) * (1.0 / 3);
        // Dropping x leaves the direction from the path's axis to the face. On the side y = 1 a
        // triangle's middle has z = 1/3 or -1/3, so an outward normal along +Y gives a positive
        // product.
        const Qx3DPoint out(0, middle.y, middle.z);
        EXPECT_GT(Qx3DPoint::dot(n, out) * GetParam().outward, 0.0);
    }
    // The tube is open at both ends, so edges with a single triangle remain there.
    EXPECT_FALSE(sweepMeshOf(triangles)->isClosed());
}

INSTANTIATE_TEST_SUITE_P(Turns, SweepTubeTest,
                         ::testing::Values(SweepTubeCase{"CounterClockwiseOut", true, 1.0},
                                           SweepTubeCase{"ClockwiseIn", false, -1.0}),
                         [](const ::testing::TestParamInfo<SweepTubeCase>& info) {
                             // The name becomes part of the test's own name, so it must be unique
                             // and hold only letters, digits and underscores.
                             return info.param.name;
                         });

TEST(SweepTrianglesTest, ASingleSegmentSectionGivesOneStripAndNoFaces) {
    const std::vector<Qx3DSegment> path = sweepPolygon({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, false);
    std::vector<Qx3DTriangle> triangles;
    // End faces are asked for here, but a single segment encloses no area. What remains is one
    // edge along two path segments, two triangles each: 4.
    sweepSegmentsAlongChain({Qx3DSegment({0, 0, -1}, {0, 0, 1})}, triangles, path, false, false,
                            true, 1.0, 0.0);
    EXPECT_EQ(triangles.size(), 4u);
}

TEST(SweepTrianglesTest, AClosedPlanarPathClosesTheRingWithoutEndFaces) {
    const std::vector<Qx3DSegment> path =
        sweepPolygon({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true);
    std::vector<Qx3DTriangle> triangles;
    // Four section edges along four path segments give 4 * 4 * 2 = 32 triangles. End faces are
    // requested, yet none are made, because the last station falls on the first and the ring
    // closes by itself.
    sweepSegmentsAlongChain(sweepSquareSection(true), triangles, path, false, true, true, 1.0, 0.0);
    EXPECT_EQ(triangles.size(), 32u) << "strips only";
    EXPECT_TRUE(sweepMeshOf(triangles)->isClosed());

    // With a twist the ends differ and both get faces.
    std::vector<Qx3DTriangle> twisted;
    sweepSegmentsAlongChain(sweepSquareSection(true), twisted, path, false, true, true, 1.0, 0.5);
    // The same 32 strip triangles plus two end squares of two triangles. The twist turns the last
    // station away from the first, so the ends no longer meet although the path is closed.
    EXPECT_EQ(twisted.size(), 36u);
}

TEST(SweepTrianglesTest, AnOpenSectionFillsNothingAndTwoLoopsFillTogether) {
    const Qx3DSegment path({0, 0, 0}, {10, 0, 0});
    std::vector<Qx3DSegment> open = sweepSquareSection(true);
    // Removes the closing edge from (0, -1, 1) to (0, -1, -1). Three edges are left, which makes 3
    // * 2 = 6 triangles and no loop to fill.
    open.pop_back();
    std::vector<Qx3DTriangle> triangles;
    sweepSegmentsAlongSegment(open, triangles, path, false, true, 1.0, 0.0);
    EXPECT_EQ(triangles.size(), 6u);

    std::vector<Qx3DSegment> loops = sweepSquareSection(true);
    // A second square beside the first, at y from 5 to 7 against -1 to 1, so neither loop is a
    // hole in the other.
    const std::vector<Qx3DSegment> second =
        sweepPolygon({{0, 5, -1}, {0, 7, -1}, {0, 7, 1}, {0, 5, 1}}, true);
    loops.insert(loops.end(), second.begin(), second.end());
    std::vector<Qx3DTriangle> both;
    sweepSegmentsAlongSegment(loops, both, path, false, true, 1.0, 0.0);
    // Eight edges give 16 strip triangles. Each end fills two squares with two triangles apiece,
    // which adds 2 * 2 * 2 = 8.
    EXPECT_EQ(both.size(), 16u + 8u);
    EXPECT_TRUE(sweepMeshOf(both)->isClosed());
}

TEST(SweepSurfacesTest, AnArcAlongASegmentIsRationalWithFourCubicRows) {
    QxNurbsCurve arc;
    // A quarter circle of radius 1 about the X axis, which is also the direction of the path.
    ASSERT_TRUE(makeArcCurve({0, 1, 0}, arc, {0, 0, 0}, {1, 0, 0}, std::numbers::pi / 2));
    QxSweepOptions options;
    options.twist = 0.5;
    const std::unique_ptr<QxNurbsSurface> surface = sweepCurveAlongChain(
        sweepCurveForm(arc), {Qx3DSegment({0, 0, 0}, {10, 0, 0})}, false, options);
    ASSERT_TRUE(surface && !surface->isEmpty());
    // Direction 2 runs along the path, direction 1 along the section. Four rows of degree 3 need 4
    // + 3 + 1 = 8 knots, here those of a single Bezier piece.
    EXPECT_EQ(surface->getControlPointCount(2), 4);
    EXPECT_EQ(surface->getDegree(2), 3);
    EXPECT_EQ(surface->getKnotVector(2), (std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1}));
    // A circle cannot be written exactly with all weights equal, so at least one weight must
    // differ from 1. If none did, the arc would have been replaced by an approximation.
    bool rational = false;
    for (const Qx4DPoint& p : surface->getControlPoints())
        rational = rational || std::fabs(p.w - 1.0) > 1e-9;
    EXPECT_TRUE(rational);
}

TEST(SweepSurfacesTest, AClosedCurvePathClosesVWithItsKnotsUnlessTwisted) {
    QxNurbsCurve circle;
    // A full circle of radius 10 about the Z axis; the section is a short vertical segment
    // standing on its start point.
    ASSERT_TRUE(makeArcCurve({10, 0, 0}, circle, {0, 0, 0}, {0, 0, 1}, 2 * std::numbers::pi));
    const QxSweepCurvePath path = sweepCurvePath(circle);
    const QxSweepCurveForm section = sweepSegmentForm(Qx3DSegment({10, 0, -1}, {10, 0, 1}));
    const std::unique_ptr<QxNurbsSurface> closed = sweepCurveAlongCurve(section, path, {});
    ASSERT_TRUE(closed && !closed->isEmpty());
    EXPECT_TRUE(closed->isClosed(2));
    // The closed surface has one row fewer than the path's form has points, because the last row
    // would repeat the first. The twisted surface below keeps the full number.
    EXPECT_EQ(closed->getControlPointCount(2), static_cast<int>(path.form.points.size()) - 1);
    // The section is a straight segment, but its form is already raised to degree 3, with the
    // knots of one Bezier piece.
    EXPECT_EQ(closed->getDegree(1), 3) << "cubic across";
    EXPECT_EQ(closed->getKnotVector(1), (std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1}));

    QxSweepOptions twisted;
    twisted.twist = 0.3;
    // With a twist the section comes back turned, so its end does not match its start. The surface
    // has to stay open in V, with clamped knots from 0 to 1.
    const std::unique_ptr<QxNurbsSurface> open = sweepCurveAlongCurve(section, path, twisted);
    ASSERT_TRUE(open && !open->isEmpty());
    EXPECT_FALSE(open->isClosed(2));
    EXPECT_EQ(open->getControlPointCount(2), static_cast<int>(path.form.points.size()));
    const std::vector<double>& knots = open->getKnotVector(2);
    EXPECT_EQ(knots.front(), 0.0);
    EXPECT_EQ(knots.back(), 1.0);
}

TEST(SweepSurfacesTest, ACentredPointReproducesThePath) {
    const std::vector<Qx3DSegment> polyline = sweepPolygon({{0, 0, 0}, {5, 0, 0}, {5, 5, 0}}, false);
    QxSweepOptions centred;
    // Centring moves the point onto the path, so where it was, here (3, 3, 3) and later (7, 7, 7),
    // has no effect on the result.
    centred.centre = true;
    const std::unique_ptr<QxPointList> list = sweepPointAlongChain({3, 3, 3}, polyline, false, centred);
    // Stops the test before the two segments are read by index.
    ASSERT_EQ(list->getSegmentCount(), 2);
    sweepExpectNear(list->getSegment(0).segment.getStart(), {0, 0, 0});
    sweepExpectNear(list->getSegment(1).segment.getEnd(), {5, 5, 0});

    const std::vector<Qx4DPoint> controls{{0, 0, 0, 1}, {4, 0, 0, 1}, {4, 4, 0, 1}, {8, 4, 2, 1}};
    const QxNurbsCurve path({0, 0, 0, 0, 1, 1, 1, 1}, 3, controls, false);
    // The same holds for a curve: the swept point has to give back the path's control points and
    // its knot vector unchanged.
    const std::unique_ptr<QxNurbsCurve> curve =
        sweepPointAlongCurve({7, 7, 7}, sweepCurvePath(path), centred);
    ASSERT_TRUE(curve);
    ASSERT_EQ(curve->getControlPointCount(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(curve->getControlPoints()[i].x, controls[i].x, 1e-9);
        EXPECT_NEAR(curve->getControlPoints()[i].y, controls[i].y, 1e-9);
        EXPECT_NEAR(curve->getControlPoints()[i].z, controls[i].z, 1e-9);
    }
    EXPECT_EQ(curve->getKnotVector(), path.getKnotVector());
}

// Each edge becomes one cubic piece that shares its end with the next. Around a loop that leaves 3
// * 4 = 12 points, as the last end is the first start.
TEST(SweepSurfacesTest, AClosedFourEdgeChainIsTwelveControlPointsWithNineteenKnots) {
    const QxSweepCurveForm form =
        sweepBezierChain(sweepPolygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, true));
    EXPECT_TRUE(form.closed);
    EXPECT_EQ(form.points.size(), 12u);
    // Each joint is a triple knot, a quarter apart. The knots run on past 1 because a closed curve
    // repeats them one period later: knot i + 12 equals knot i plus 1, as in 0.25 and 1.25. That
    // makes 12 + 7 = 19.
    EXPECT_EQ(form.knots, (std::vector<double>{0, 0, 0, 0.25, 0.25, 0.25, 0.5, 0.5, 0.5, 0.75,
                                               0.75, 0.75, 1, 1, 1, 1.25, 1.25, 1.25, 1.5}));
    // The form holds plain points, so each gets weight 1 before the curve is built from them.
    const QxNurbsCurve curve(form.knots, 3,
                             [&] {
                                 std::vector<Qx4DPoint> c;
                                 for (const Qx3DPoint& p : form.points)
                                     c.emplace_back(p.x, p.y, p.z, 1.0);
                                 return c;
                             }(),
                             true);
    EXPECT_EQ(curve.getControlPointCount(), 12u) << "the kernel takes the closed knots";
}

TEST(SweepSurfacesTest, ACurveAlongAClosedPolylineClosesVWithThreeMPlusSevenKnots) {
    const std::vector<Qx3DSegment> path =
        sweepPolygon({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true);
    const QxSweepCurveForm section = sweepSegmentForm(Qx3DSegment({1, 0, -1}, {1, 0, 1}));
    const std::unique_ptr<QxNurbsSurface> surface = sweepCurveAlongChain(section, path, true, {});
    ASSERT_TRUE(surface && !surface->isEmpty());
    EXPECT_TRUE(surface->isClosed(2));
    EXPECT_EQ(surface->getControlPointCount(2), 12);
    // Three control rows per path segment and seven further knots for the closed cubic direction:
    // 3 * 4 + 7 = 19.
    EXPECT_EQ(surface->getKnotVector(2).size(), 3u * 4u + 7u);
}

// Runs the whole operation on a document: figures are added, the sweep is started, its paths are
// clicked and OK is pressed through the form. Figures are named by their index in the document's
// list, which works as long as a test only appends.
class SweepAlongPathTest : public PickOperationFixture {
protected:
    // The kept form values are shared between windows and so outlive a test. They are reset here
    // and again in the destructor, so that no test starts with another one's settings.
    SweepAlongPathTest() { QxSweepAlongPathForm::kept() = {}; }
    ~SweepAlongPathTest() override {
        // A test may end with the sweep still running, as the one with the refused OK does, so the
        // default interaction is put back first.
        views.installDefaultInteraction();
        QxSweepAlongPathForm::kept() = {};
    }

    // Hands a new figure to the document, sets its selection and returns its index. Callers pass
    // the result of `new` and do not delete it. A figure selected here becomes a section when the
    // sweep starts, an unselected one can serve as a path.
    int add(QxModelFigure* figure, bool selected) {
        document->addFigure(figure);
        figure->select(selected);
        return static_cast<int>(document->getFigureList().size()) - 1;
    }
    QxModelFigure* at(int i) const { return document->getFigureList()[static_cast<std::size_t>(i)]; }
    int count() const { return static_cast<int>(document->getFigureList().size()); }
    // Starts the operation as a user would and returns its handler. A successful OK ends the
    // operation and leaves no current handler, so the reference must not be used after that.
    QxSweepAlongPathHandler& startSweep() {
        startSweepAlongPath(views);
        auto* handler = dynamic_cast<QxSweepAlongPathHandler*>(views.currentInteractionHandler());
        EXPECT_NE(handler, nullptr);
        EXPECT_EQ(views.currentInteractionMode(), 55);
        return *handler;
    }
    // Plays a full click: the view is told which figure the pick finds, then the button goes down
    // and up at the same point. The point itself does not matter, as `pickAnswer` decides the hit.
    // Shift is released afterwards so that it cannot leak into the next click.
    void clickOn(QxSweepAlongPathHandler& handler, int figure, bool shift = false) {
        view.shiftDown = shift;
        view.pickAnswer = {figure};
        QxMousePoint at{100, 100};
        handler.onLButtonDown(at, view);
        handler.onLButtonUp(at, view);
        view.shiftDown = false;
    }
};

// The closed polyline counterpart of the square section, for the tests that need a figure. It
// returns a raw pointer meant to go straight into add().
QxPolylineFigure* sweepClosedSquare(double x) {
    QxPointList square;
    for (const Qx3DSegment& s : sweepSquareSection(true, x))
        square.addSegment(s, nullptr);
    return new QxPolylineFigure(square, nullptr);
}


TEST_F(SweepAlongPathTest, PicksOnlyPathsAndOkRefusesWithoutOne) {
    const int section = add(new QxPointFigure(Qx3DPoint(0, 0, 0)), true);
    const int pathA = add(new QxLineSegmentFigure(Qx3DSegment({0, 0, 0}, {10, 0, 0})), false);
    // A mesh can be neither section nor path here. It only serves as something to click that must
    // not be picked.
    auto* triangle = new QxTriangleMesh;
    triangle->addTriangle(Qx3DTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), 1e-7);
    triangle->buildTopology();
    auto* meshFigure = new QxTriangleMeshFigure();
    meshFigure->setShape(triangle);
    const int mesh = add(meshFigure, false);
    QxSweepAlongPathHandler& handler = startSweep();
    // Starting the sweep takes the selected figures as sections and clears the selection, which
    // from then on shows the picked paths.
    EXPECT_FALSE(at(section)->isSelected()) << "the sections are deselected";
    EXPECT_FALSE(handler.form().okEnabled);
    std::u16string message;
    // Without a path OK fails, returns a message asking for a segment, polyline or curve, and
    // leaves the operation running.
    EXPECT_FALSE(handler.form().pressOk(message));
    EXPECT_EQ(message, u"挿引する経路となる線分、ポリライン、曲線を指定して下さい。");
    EXPECT_EQ(views.currentInteractionHandler(), &handler) << "the operation goes on";

    clickOn(handler, pathA);
    EXPECT_TRUE(at(pathA)->isSelected());
    EXPECT_TRUE(handler.form().okEnabled);
    // With Shift a click on something that is no path changes nothing. Without Shift, as below,
    // the same click clears the paths and disables OK again.
    clickOn(handler, mesh, true);
    EXPECT_TRUE(at(pathA)->isSelected()) << "Shift keeps the paths";
    EXPECT_FALSE(at(mesh)->isSelected());
    clickOn(handler, mesh);
    EXPECT_FALSE(at(pathA)->isSelected()) << "a click elsewhere drops the paths";
    EXPECT_FALSE(handler.form().okEnabled);
    EXPECT_EQ(handler.getCursor(), 149);
}

// One section of each kind, a point, a segment and a closed curve, so that each kind of result
// appears for both paths.
TEST_F(SweepAlongPathTest, TwoPathsAndThreeSectionsGiveSixFiguresAsOneStep) {
    add(new QxPointFigure(Qx3DPoint(0, 1, 0)), true);
    add(new QxLineSegmentFigure(Qx3DSegment({0, -1, -1}, {0, 1, -1})), true);
    QxNurbsCurve circle;
    ASSERT_TRUE(makeArcCurve({0, 2, 0}, circle, {0, 0, 0}, {1, 0, 0}, 2 * std::numbers::pi));
    add(new QxNurbsCurveFigure(new QxNurbsCurve(circle), nullptr), true);
    const int pathA = add(new QxLineSegmentFigure(Qx3DSegment({0, 0, 0}, {10, 0, 0})), false);
    const int pathB = add(new QxLineSegmentFigure(Qx3DSegment({0, 0, 0}, {0, 0, 10})), false);
    QxSweepAlongPathHandler& handler = startSweep();
    EXPECT_FALSE(handler.form().endFacesEnabled) << "a closed curve is no closed polyline";
    view.shiftDown = true;
    // Shift adds to the paths already picked; a plain second click would start over with that path
    // alone.
    clickOn(handler, pathA, true);
    clickOn(handler, pathB, true);
    std::u16string message;
    ASSERT_TRUE(handler.form().pressOk(message));
    EXPECT_EQ(views.currentInteractionHandler(), nullptr);
    // Five figures from before plus three sections times two paths: 5 + 6 = 11.
    ASSERT_EQ(count(), 11);
    EXPECT_EQ(document->undoHistory().count(), 1);
    std::u16string name;
    document->undoHistory().record(document->undoHistory().position())->getName(name);
    EXPECT_EQ(name, u"挿引");
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(at(i)->isSelected()) << "the selection from before is back";
    // Indices 3 and 4 are the paths, 5 to 10 the new figures. Neither stays selected after OK.
    for (int i = 3; i < 11; ++i)
        EXPECT_FALSE(at(i)->isSelected()) << i;
    // The results come path by path and, within a path, in the order of the sections: the point
    // gives a polyline, the segment a mesh, the circle a surface.
    EXPECT_EQ(at(5)->getType(), kFigurePolyline);
    EXPECT_EQ(at(6)->getType(), kFigureTriangleMesh);
    EXPECT_EQ(at(7)->getType(), kFigureNurbsSurface);
    // One undo takes all six figures away again, which leaves the five from before.
    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(count(), 5);
}

TEST_F(SweepAlongPathTest, AClosedSquareWithEndFacesBecomesOneClosedMesh) {
    add(sweepClosedSquare(0), true);
    const int path = add(new QxLineSegmentFigure(Qx3DSegment({0, 0, 0}, {10, 0, 0})), false);
    QxSweepAlongPathHandler& handler = startSweep();
    // End faces are on offer here because the section is a closed polyline, unlike the closed
    // curve in the previous test.
    EXPECT_TRUE(handler.form().endFacesEnabled);
    clickOn(handler, path);
    handler.form().values.endFaces = true;
    std::u16string message;
    ASSERT_TRUE(handler.form().pressOk(message));
    // The section, the path and one single mesh: the square's four sides and both end faces are
    // not split into separate figures.
    ASSERT_EQ(count(), 3);
    auto* mesh = dynamic_cast<QxTriangleMeshFigure*>(at(2));
    ASSERT_NE(mesh, nullptr);
    ASSERT_TRUE(mesh->getMesh()->isClosed());
    double volume = 0.0;
    Qx3DPoint centre;
    ASSERT_TRUE(computeVolume(*mesh->getMesh(), volume, centre));
    // Compared without fabs, so a result of -40 would fail: the sign of the volume counts here.
    EXPECT_NEAR(volume, 40.0, 1e-9);
    // A successful OK stores the form's values in the shared copy, which the fixture's destructor
    // then clears.
    EXPECT_TRUE(QxSweepAlongPathForm::kept().endFaces) << "remembered for the next window";
}

} // namespace
