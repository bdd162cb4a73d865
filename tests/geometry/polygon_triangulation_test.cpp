/*
 * Checks the triangulation of polygon loops along two routes: `run` on the input struct builds a
 * half-edge mesh, and `triangulatePolygonInterior` fills three parallel lists of corner indices.
 * Inputs hold points plus the parallel arrays starts, ends and ids; tests fill them with `addLoop`
 * and then edit the arrays directly for open chains, loose points or broken data. Mesh results are
 * judged by structure, face orientation, area and the ids left on edges, while array results are
 * compared with the mesh route or checked from first principles. Mesh tests that depend on the
 * random source seed it right before `run`, since that state is shared between runs.
 */
#include "geometry/QxPointSetTriangulation.h"
#include "geometry/QxPolygonTriangulation.h"
#include "geometry/QxRobustPredicates.h"

#include "planar_mesh_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace planar_mesh;

using PolygonTriangulationInput = PolygonInput;

// For a positive side the corners run counter-clockwise from (x0, y0), so side 0 is the bottom and
// side 1 the right one. Tests that reason about ids or orientation rely on this order.
std::vector<Qx2DVector> square(double x0, double y0, double side) {
    return {{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}};
}

// Takes the loop by value, so the caller's copy keeps its direction. Reversing also moves the
// first corner: square(1, 1, 2) starts at (1, 1), its reverse at (1, 3), so side 0, and with it
// the first id, becomes the top side.
std::vector<Qx2DVector> reversed(std::vector<Qx2DVector> loop) {
    std::reverse(loop.begin(), loop.end());
    return loop;
}

// Shoelace formula; the modulo joins the last corner to the first. The result is signed, positive
// for counter-clockwise loops: square(0, 0, 4) sums 0 + 16 + 16 + 0 = 32 and returns 16, its
// reverse returns -16. Callers with clockwise loops therefore take the absolute value.
double loopArea(const std::vector<Qx2DVector>& p) {
    double sum = 0.0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        sum += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
    }
    return 0.5 * sum;
}

// Reads exactly three corners through next and prev, so it is meaningful for triangular faces
// only. The mean lies strictly inside a triangle of nonzero area, which lets one point tell on
// which side of a loop the whole face is.
Qx2DVector centroid(const QxMeshFace* f) {
    const QxMeshEdge* h = f->edge;
    return (from(h) + from(h->next) + from(h->prev)) * (1.0 / 3.0);
}

// Every segment is an edge whose half-edges carry its id; every other
// half-edge carries -1.
::testing::AssertionResult segmentsAreMarkedEdges(const QxMeshTopology2D& t, const PolygonTriangulationInput& in) {
    // Counts half-edges, not segments: a segment with faces on both sides can add two, one on the
    // border of the kept region adds one. Each segment may occur only once in the input, because a
    // repeated one would be counted again here but not in the second count.
    std::size_t marked = 0;
    for (std::size_t i = 0; i < in.starts.size(); ++i) {
        const Qx2DVector& s = in.points[in.starts[i]];
        const Qx2DVector& e = in.points[in.ends[i]];
        const QxMeshEdge* forward = findEdge(t, s, e);
        const QxMeshEdge* backward = findEdge(t, e, s);
        // One missing direction is fine, since removing the faces on one side of a segment can
        // leave a single half-edge. Only the absence of both means that the segment was not
        // recovered.
        if (forward == nullptr && backward == nullptr) {
            return ::testing::AssertionFailure() << "segment " << i << " is no edge";
        }
        for (const QxMeshEdge* h : {forward, backward}) {
            if (h != nullptr) {
                ++marked;
                if (h->mark != in.ids[i]) {
                    return ::testing::AssertionFailure()
                           << "segment " << i << " marked " << h->mark;
                }
            }
        }
    }
    // The loop above sees only edges that lie on segments. Comparing its count with all half-edges
    // that carry an id also catches an id left on an edge that belongs to no segment.
    std::size_t withId = 0;
    for (const QxMeshEdge* e : edges(t)) {
        if (e->mark != -1) {
            ++withId;
        }
    }
    if (withId != marked) {
        return ::testing::AssertionFailure()
               << withId << " marked edges, " << marked << " on segments";
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult polygonTriangulationAllFacesAreCounterClockwiseTriangles(const QxMeshTopology2D& t) {
    for (const QxMeshFace* f : faces(t)) {
        // Written as a negated comparison so that a NaN area fails too; `faceArea(f) <= 0.0` would
        // let it pass.
        if (!isTriangleFace(f) || !(faceArea(f) > 0.0)) {
            return ::testing::AssertionFailure() << "face of area " << faceArea(f);
        }
    }
    return ::testing::AssertionSuccess();
}

// The expected numbers follow from the shape: 8 corners and one hole give 8 + 2 - 2 = 8 triangles
// with area 16 - 4 = 12. Keeping the outside fills the hole with 2 more triangles, hence 10 and
// 16.
TEST(TriangulatePolygons, SquareWithSquareHole) {
    struct Case {
        std::string name;
        bool holeReversed;
        bool removeOutside;
        bool addFrame;
        int triangles;
        double area;
    };
    // The first two rows differ only in the hole's direction and expect the same result, so the
    // direction of a loop must not decide what counts as outside. The frame row expects 8 vertices
    // like the rest: frame corners must not remain in the mesh.
    const std::vector<Case> cases = {
        {"hole against the outer loop", true, true, false, 8, 12.0},
        {"hole along the outer loop", false, true, false, 8, 12.0},
        {"with frame", true, true, true, 8, 12.0},
        {"outside kept", true, false, false, 10, 16.0},
    };
    for (const Case& c : cases) {
        // Counts, area and ids have to come out the same for each seed.
        for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
            SCOPED_TRACE(c.name + " seed " + std::to_string(seed));
            seedTriangulationRandom(seed);
            PolygonTriangulationInput in;
            // The sides get ids 100 to 103 and the hole's sides 200 to 203. The ranges are
            // disjoint, so an id that ended up on the wrong loop is noticed.
            in.addLoop(square(0, 0, 4), 100);
            in.addLoop(c.holeReversed ? reversed(square(1, 1, 2)) : square(1, 1, 2), 200);
            QxMeshTopology2D t;
            ASSERT_TRUE(in.run(t, c.removeOutside, c.addFrame));
            EXPECT_TRUE(isConsistent(t));
            EXPECT_EQ(t.faceCount, c.triangles);
            EXPECT_EQ(t.vertexCount, 8);
            EXPECT_TRUE(polygonTriangulationAllFacesAreCounterClockwiseTriangles(t));
            EXPECT_TRUE(segmentsAreMarkedEdges(t, in));
            EXPECT_NEAR(totalArea(t), c.area, 1e-12);
        }
    }
}

// Three points without a frame are refused and the mesh stays empty; the same input with a frame
// succeeds. The second run uses a fresh mesh, so nothing carries over from the refused one.
TEST(TriangulatePolygons, SingleTriangleNeedsTheFrame) {
    PolygonTriangulationInput in;
    const std::vector<Qx2DVector> tri = {{1, 1}, {3, 1.5}, {2, 4}};
    in.addLoop(tri, 5);
    {
        QxMeshTopology2D t;
        EXPECT_FALSE(in.run(t, true, false));
        EXPECT_EQ(t.vertexCount, 0);
        EXPECT_EQ(t.edgeCount, 0);
        EXPECT_EQ(t.faceCount, 0);
    }
    QxMeshTopology2D t;
    ASSERT_TRUE(in.run(t, true, true));
    EXPECT_TRUE(isConsistent(t));
    ASSERT_EQ(t.faceCount, 1);
    // Three vertices, not more: the frame's own corners are gone once the outside has been
    // removed.
    EXPECT_EQ(t.vertexCount, 3);
    EXPECT_TRUE(segmentsAreMarkedEdges(t, in));

    // Without renumbering the stored indices only tell frame corners (1) from
    // other vertices (0).
    std::vector<std::int32_t> i0, i1, i2;
    ASSERT_TRUE(collectTriangles(t, i0, i1, i2));
    EXPECT_EQ(i0, std::vector<std::int32_t>{0});
    EXPECT_EQ(i1, std::vector<std::int32_t>{0});
    EXPECT_EQ(i2, std::vector<std::int32_t>{0});

    // The corners come back as indices into the collected points.
    std::vector<Qx2DVector> points;
    std::vector<std::int32_t> c0, c1, c2, m0, m1, m2;
    ASSERT_TRUE(collectMarkedTriangles(points, t, c0, c1, c2, m0, m1, m2));
    ASSERT_EQ(points.size(), 3u);
    ASSERT_EQ(c0.size(), 1u);
    // Which corner a triangle starts with is left open, so the indices are sorted before they are
    // compared with 0, 1, 2.
    std::vector<std::int32_t> corners = {c0[0], c1[0], c2[0]};
    std::sort(corners.begin(), corners.end());
    EXPECT_EQ(corners, (std::vector<std::int32_t>{0, 1, 2}));
    // Kept in the order returned, unlike the sorted copy above, because each mark is tied to its
    // side by position.
    const std::vector<std::int32_t> cs = {c0[0], c1[0], c2[0]};
    const std::vector<std::int32_t> ms = {m0[0], m1[0], m2[0]};
    for (int k = 0; k < 3; ++k) {
        // Mark k belongs to the side from corner k to corner k + 1.
        const Qx2DVector& a = points[cs[k]];
        const Qx2DVector& b = points[cs[(k + 1) % 3]];
        // Stays -1 if the side matches no side of the input; the loop's own ids are 5, 6 and 7.
        int found = -1;
        for (int s = 0; s < 3; ++s) {
            const Qx2DVector& p = tri[s];
            const Qx2DVector& q = tri[(s + 1) % 3];
            // Accepts the side in either direction, so the check does not depend on how the face
            // runs around the triangle.
            if ((std::fabs(a.x - p.x) < 1e-12 && std::fabs(a.y - p.y) < 1e-12 &&
                 std::fabs(b.x - q.x) < 1e-12 && std::fabs(b.y - q.y) < 1e-12) ||
                (std::fabs(a.x - q.x) < 1e-12 && std::fabs(a.y - q.y) < 1e-12 &&
                 std::fabs(b.x - p.x) < 1e-12 && std::fabs(b.y - p.y) < 1e-12)) {
                // `addLoop` numbers sides upwards from the id it is given, so the side from tri[s]
                // to tri[s + 1] has id 5 + s; the closing side from tri[2] back to tri[0] has 7.
                found = 5 + s;
            }
        }
        EXPECT_EQ(ms[k], found) << "side " << k;
    }
}

// Each case damages one thing in an otherwise valid input. The refusal has to come before anything
// is built, with and without a frame, so all three counts must still be 0.
TEST(TriangulatePolygons, RefusesBadArraysAndCreatesNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    PolygonTriangulationInput good;
    good.addLoop(square(0, 0, 2), 0);
    // A fifth point that no segment uses. It makes 0 to 4 the valid indices, and the NaN case
    // below overwrites exactly this point, so unused points have to be checked as well.
    good.points.push_back({1, 1});
    struct Case {
        std::string name;
        PolygonTriangulationInput input;
    };
    std::vector<Case> cases;
    // Each case starts from its own copy of `good`, so changes do not add up and `good` itself is
    // still intact for the last run.
    auto variant = [&](const std::string& name, auto change) {
        Case c{name, good};
        change(c.input);
        cases.push_back(c);
    };
    variant("fewer ends", [](PolygonTriangulationInput& in) { in.ends.pop_back(); });
    variant("fewer ids", [](PolygonTriangulationInput& in) { in.ids.pop_back(); });
    variant("more starts", [](PolygonTriangulationInput& in) { in.starts.push_back(0); });
    variant("negative index", [](PolygonTriangulationInput& in) { in.starts[2] = -1; });
    // With five points, 5 is the smallest index out of range, the value an off-by-one bound check
    // would let through.
    variant("index equal to the point count", [](PolygonTriangulationInput& in) { in.ends[1] = 5; });
    variant("large index", [](PolygonTriangulationInput& in) { in.ends[3] = 1 << 30; });
    variant("NaN point", [&](PolygonTriangulationInput& in) { in.points[4] = {nan, 1}; });
    variant("infinite point", [&](PolygonTriangulationInput& in) { in.points[1] = {2, inf}; });
    for (const Case& c : cases) {
        for (bool frame : {false, true}) {
            SCOPED_TRACE(c.name + (frame ? " with frame" : ""));
            QxMeshTopology2D t;
            EXPECT_FALSE(c.input.run(t, true, frame));
            EXPECT_EQ(t.vertexCount, 0);
            EXPECT_EQ(t.edgeCount, 0);
            EXPECT_EQ(t.faceCount, 0);
        }
    }
    // The unchanged input must be accepted; otherwise the refusals above could have a cause other
    // than the change made in each case.
    QxMeshTopology2D t;
    EXPECT_TRUE(good.run(t, true, false));
}

// Segments that contradict each other are no error: `run` returns true, but drops all segments and
// the request to remove the outside. What remains is the Delaunay triangulation of the points,
// with no ids on its edges.
TEST(TriangulatePolygons, InvalidSegmentsGiveThePlainDelaunayTriangulation) {
    struct Case {
        std::string name;
        PolygonTriangulationInput input;
    };
    std::vector<Case> cases;
    {
        Case c{"two crossing segments", {}};
        // Segment 0 runs from (0, 0) to (2, 2) and segment 1 from (2, 0) to (0, 2), so they cross
        // at (1, 1), where no point is given.
        c.input.points = {{0, 0}, {2, 2}, {2, 0}, {0, 2}, {1, 3}};
        c.input.starts = {0, 2};
        c.input.ends = {1, 3};
        c.input.ids = {10, 11};
        cases.push_back(c);
    }
    {
        Case c{"a point inside a segment", {}};
        // The only segment runs from (0, 0) to (4, 0) and passes through the third point, (2, 0).
        c.input.points = {{0, 0}, {4, 0}, {2, 0}, {2, 3}, {2, -3}};
        c.input.starts = {0};
        c.input.ends = {1};
        c.input.ids = {10};
        cases.push_back(c);
    }
    {
        Case c{"crossing loops", {}};
        // The outlines cross at (2, 1) and (1, 2), neither of which is an input point.
        c.input.addLoop(square(0, 0, 2), 10);
        c.input.addLoop(square(1, 1, 2), 20);
        cases.push_back(c);
    }
    for (const Case& c : cases) {
        for (bool frame : {false, true}) {
            SCOPED_TRACE(c.name + (frame ? " with frame" : ""));
            seedTriangulationRandom(6);
            QxMeshTopology2D t;
            ASSERT_TRUE(c.input.run(t, true, frame));
            EXPECT_TRUE(isConsistent(t));
            // No frame, no removal: every point is a vertex.
            EXPECT_EQ(t.vertexCount, static_cast<int>(c.input.points.size()));
            EXPECT_TRUE(polygonTriangulationAllFacesAreCounterClockwiseTriangles(t));
            EXPECT_TRUE(isDelaunay(t, 1e-9));
            // Holds even where a segment happens to be an edge of the result: in the loops case
            // (0, 0) to (2, 0) lies on the convex hull, yet it must not carry its id 10.
            for (const QxMeshEdge* e : edges(t)) {
                EXPECT_EQ(e->mark, -1);
            }
            // Points come back at their own positions.
            for (const QxMeshVertex* v : vertices(t)) {
                // The stored index is used directly as a position in the caller's points, with a
                // frame as well as without one.
                const Qx2DVector& p = c.input.points[planarVertex(v)->index];
                EXPECT_NEAR(pos(v).x, p.x, 1e-12);
                EXPECT_NEAR(pos(v).y, p.y, 1e-12);
            }
        }
    }
}

TEST(TriangulatePolygons, SegmentEndNearAPointOfAnotherLoopUsesThatVertex) {
    // The polyline's first point lies 0.00004 from the loop's corner (1, 1) on
    // both axes, within 1e-5 of the extent (6); the point index finds the
    // corner's vertex first, so the polyline's first segment starts there.
    PolygonTriangulationInput in;
    in.addLoop(square(-1, -1, 6), 0);
    in.addLoop({{1, 1}, {1.3, 0.2}, {2, 0.5}}, 10);
    // Taken before the three points are appended, so it is the index of the first of them: 4 + 3 =
    // 7. Reading the size after the insert would make the segments point past the end.
    const auto first = static_cast<std::int32_t>(in.points.size());
    // The distance to (1, 1) is 0.00004 times the root of 2, about 5.7e-5, just under the limit of
    // 6e-5. The chain is open, with segments 7 to 8 and 8 to 9, so it is written into the arrays
    // by hand, as a loop would add a closing side.
    in.points.insert(in.points.end(), {{1.00004, 1.00004}, {0.2, 0.8}, {0.5, 1.8}});
    in.starts.insert(in.starts.end(), {first, first + 1});
    in.ends.insert(in.ends.end(), {first + 1, first + 2});
    in.ids.insert(in.ids.end(), {20, 21});
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        seedTriangulationRandom(seed);
        QxMeshTopology2D t;
        ASSERT_TRUE(in.run(t, false, false));
        EXPECT_TRUE(isConsistent(t));
        EXPECT_TRUE(polygonTriangulationAllFacesAreCounterClockwiseTriangles(t));
        // The near point is not merged away: it remains a vertex of its own, although no segment
        // starts there.
        EXPECT_EQ(t.vertexCount, static_cast<int>(in.points.size()));
        // Searched from the loop's corner, not from the polyline's own first point, and in both
        // directions because either half-edge may be the one present.
        const QxMeshEdge* e = findEdge(t, {1, 1}, {0.2, 0.8});
        if (e == nullptr) {
            e = findEdge(t, {0.2, 0.8}, {1, 1});
        }
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->mark, 20);
        if (e->twin != nullptr) {
            EXPECT_EQ(e->twin->mark, 20);
        }
        // A half-edge can touch the polyline's first point with either end, so both origin and
        // target are compared.
        for (const QxMeshEdge* h : edges(t)) {
            if (pos(h->origin).x == 1.00004 || to(h).x == 1.00004) {
                EXPECT_EQ(h->mark, -1) << "an edge of the polyline's own first point";
            }
        }
    }
}

// The triangles as sorted (corner, corner, corner, mark, mark, mark) rows,
// each rotated to start at its smallest corner; corners are the indices of
// the input points at the vertices' positions.
std::set<std::array<std::int32_t, 6>> indexedTriangles(const QxMeshTopology2D& t,
                                                       const std::vector<Qx2DVector>& points) {
    // Finds the nearest input point instead of an equal one, because coordinates of a moved input
    // may come back slightly rounded. On a tie the lowest index wins; without points the result is
    // -1.
    auto indexOf = [&](const Qx2DVector& q) {
        std::int32_t best = -1;
        double nearest = std::numeric_limits<double>::infinity();
        for (std::size_t k = 0; k < points.size(); ++k) {
            const double d = std::hypot(points[k].x - q.x, points[k].y - q.y);
            if (d < nearest) {
                nearest = d;
                best = static_cast<std::int32_t>(k);
            }
        }
        return best;
    };
    std::set<std::array<std::int32_t, 6>> rows;
    for (const QxMeshFace* f : faces(t)) {
        std::vector<QxMeshEdge*> cycle = faceCycle(f);
        if (cycle.size() != 3) {
            // A face that is no triangle gets a row starting with -1. Real rows start with an
            // index of 0 or more, so such a face makes a comparison with a proper result fail
            // instead of being skipped.
            rows.insert({-1, static_cast<std::int32_t>(cycle.size()), 0, 0, 0, 0});
            continue;
        }
        // The cycle is rotated, not sorted: this fixes the starting corner but keeps the
        // orientation, and each mark stays with the side that begins at its corner.
        const auto first = std::min_element(cycle.begin(), cycle.end(), [&](auto a, auto b) {
            return indexOf(from(a)) < indexOf(from(b));
        });
        std::rotate(cycle.begin(), first, cycle.end());
        rows.insert({indexOf(from(cycle[0])), indexOf(from(cycle[1])), indexOf(from(cycle[2])),
                     cycle[0]->mark, cycle[1]->mark, cycle[2]->mark});
    }
    return rows;
}

// Every tolerance of the recovery is a fraction of the extent and every sign
// is exact, so a scaled and moved input gives the same triangles and marks
// (moved 1e7 extents away, the largest coordinates pass 1e10).
// The outline has a slit whose bottom corners lie 4e-5 apart (3.4e-5 of the
// extent: apart at any scale), and an open chain starts 6e-6 from a corner of
// the hole on both axes (5e-6 of the extent: at that corner at any scale).
// No four corners lie on one circle, so the triangles are unique.
TEST(TriangulatePolygons, ScaledAndMovedInputGivesTheSameTriangles) {
    PolygonTriangulationInput unit;
    // Sides have ids 0 to 10. Side 6, from (0.62003, 0.41) to (0.61999, 0.41), is the bottom of
    // the slit, which is why 6 is expected for it below.
    unit.addLoop({{0.0, 0.0},
                  {0.53, -0.04},
                  {1.07, 0.05},
                  {1.12, 0.61},
                  {0.97, 1.08},
                  {0.63, 1.03},
                  {0.62003, 0.41},
                  {0.61999, 0.41},
                  {0.61, 1.02},
                  {0.08, 0.94},
                  {-0.06, 0.47}},
                 0);
    // The hole runs clockwise with ids 20 to 23. Its third corner, (0.45, 0.5), is the one the
    // open chain begins next to.
    unit.addLoop({{0.2, 0.2}, {0.25, 0.55}, {0.45, 0.5}, {0.41, 0.18}}, 20);
    const auto first = static_cast<std::int32_t>(unit.points.size());
    unit.points.insert(unit.points.end(), {{0.450006, 0.500006}, {0.5, 0.8}, {0.3, 0.85}});
    unit.starts.insert(unit.starts.end(), {first, first + 1});
    unit.ends.insert(unit.ends.end(), {first + 1, first + 2});
    unit.ids.insert(unit.ids.end(), {30, 31});

    struct Placement {
        double scale;
        double shift; // in units of the scale, on both axes
    };
    // Shifts are applied before scaling. At a shift of 1e7 neighbouring doubles are about 2e-9
    // units apart, far less than the slit's 4e-5, so the narrow details survive the rounding.
    const Placement placements[] = {{1e-4, 0.0}, {1e-2, 0.0}, {1e2, 0.0}, {1e4, 0.0}, {1e-4, 1e7},
                                    {1e-2, 1e7}, {1.0, 1e7},  {1e2, 1e7}, {1e4, 1e7}};
    for (bool removeOutside : {false, true}) {
        for (bool frame : {false, true}) {
            SCOPED_TRACE(std::string(removeOutside ? "outside removed" : "all faces") +
                         (frame ? ", with frame" : ""));
            // The reference and each placed copy run from the same seed, so they differ only in
            // their coordinates.
            seedTriangulationRandom(1);
            QxMeshTopology2D reference;
            ASSERT_TRUE(unit.run(reference, removeOutside, frame));
            const auto expected = indexedTriangles(reference, unit.points);
            // The slit keeps its bottom and the chain starts at the hole's corner.
            auto edgeMark = [&](const Qx2DVector& a, const Qx2DVector& b) {
                const QxMeshEdge* e = findEdge(reference, a, b);
                e = e != nullptr ? e : findEdge(reference, b, a);
                // -2 stands for a missing edge and so stays distinct from -1, an edge that exists
                // without an id.
                return e != nullptr ? e->mark : -2;
            };
            EXPECT_EQ(edgeMark({0.62003, 0.41}, {0.61999, 0.41}), 6);
            EXPECT_EQ(edgeMark({0.45, 0.5}, {0.5, 0.8}), 30);
            // Only with the outside removed does the number of triangles follow from the loops and
            // inner points alone; otherwise the hole and the pockets along the outline contribute
            // faces too.
            if (removeOutside) {
                // 11 + 4 corners and one hole: 15 triangles; the chain's three
                // points (its first one too, as a vertex of its own) add 6.
                EXPECT_EQ(expected.size(), 21u);
            }
            for (const Placement& m : placements) {
                SCOPED_TRACE("scale " + std::to_string(m.scale) + ", shift " +
                             std::to_string(m.shift));
                PolygonTriangulationInput in = unit;
                for (Qx2DVector& p : in.points) {
                    // The y shift is -0.7 times the x shift, so the copy moves off the diagonal
                    // and the two coordinates have different magnitudes and signs.
                    p = Qx2DVector(m.scale * (p.x + m.shift), m.scale * (p.y - 0.7 * m.shift));
                }
                seedTriangulationRandom(1);
                QxMeshTopology2D t;
                ASSERT_TRUE(in.run(t, removeOutside, frame));
                EXPECT_TRUE(isConsistent(t));
                // Corners are looked up among the moved points, but the indices mean the same
                // points as in `unit`, so the rows can be compared directly.
                EXPECT_EQ(indexedTriangles(t, in.points), expected);
            }
        }
    }
}

// Faces are judged by the loops around them, wherever they lie: a small
// triangle outside the loop, near the corner of the loops' box and with sides
// shorter than 1 % of the box, is removed like any other outside face.
TEST(TriangulatePolygons, OutsideTriangleNearACornerOfTheLoopsBoxIsRemoved) {
    PolygonTriangulationInput in;
    in.addLoop({{0, 0}, {10, 0}, {0, 10}}, 1);
    // The long side lies on x + y = 10, while these points have sums of 19.9 and 19.94, well
    // outside. Their longest side is about 0.085, below 1 % of the box's 10.
    in.points.insert(in.points.end(), {{9.92, 9.98}, {9.98, 9.92}, {9.97, 9.97}});
    for (bool frame : {false, true}) {
        for (std::uint32_t seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(std::to_string(seed) + (frame ? " with frame" : ""));
            seedTriangulationRandom(seed);
            QxMeshTopology2D t;
            ASSERT_TRUE(in.run(t, true, frame));
            EXPECT_TRUE(isConsistent(t));
            EXPECT_TRUE(segmentsAreMarkedEdges(t, in));
            // Only the loop's own triangle may remain, with area 10 * 10 / 2 = 50.
            EXPECT_EQ(t.faceCount, 1);
            EXPECT_NEAR(totalArea(t), 50.0, 1e-9);
        }
    }
}

// A square holding a grid of small holes (octagons, alternating in
// direction) with points scattered between them.
PolygonTriangulationInput squareWithHoles(int rows, std::uint32_t seed) {
    // Points are stored in a fixed order: the four outer corners, then eight per hole, then the
    // scattered ones. The test below relies on it when it takes points 4 to 11 as the first hole.
    PolygonTriangulationInput in;
    const double side = rows;
    in.addLoop(square(0, 0, side), 0);
    // The outer sides use ids 0 to 3 and each octagon takes the next eight, so no id occurs twice.
    std::int32_t id = 4;
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < rows; ++j) {
            std::vector<Qx2DVector> hole;
            for (int k = 0; k < 8; ++k) {
                // The angle 0.1 * i turns the octagons a little more in each column; their size
                // and area stay the same.
                const double a = k * std::numbers::pi / 4.0 + 0.1 * i;
                hole.emplace_back(i + 0.5 + 0.25 * std::cos(a), j + 0.5 + 0.25 * std::sin(a));
            }
            in.addLoop((i + j) % 2 == 0 ? hole : reversed(hole), id);
            id += 8;
        }
    }
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < rows; ++j) {
            // Corners of the cells, off the holes.
            in.points.emplace_back(i + 0.1 + 0.05 * unit(gen), j + 0.1 + 0.05 * unit(gen));
        }
    }
    return in;
}

TEST(TriangulatePolygons, ManyHolesLeaveTheAreaBetweenThem) {
    for (bool frame : {false, true}) {
        for (std::uint32_t seed : {21u, 22u}) {
            SCOPED_TRACE(std::string(frame ? "frame " : "") + "seed " + std::to_string(seed));
            seedTriangulationRandom(seed);
            const int rows = 8;
            const PolygonTriangulationInput in = squareWithHoles(rows, seed);
            QxMeshTopology2D t;
            ASSERT_TRUE(in.run(t, true, frame));
            EXPECT_TRUE(isConsistent(t));
            EXPECT_TRUE(polygonTriangulationAllFacesAreCounterClockwiseTriangles(t));
            EXPECT_TRUE(segmentsAreMarkedEdges(t, in));
            // All octagons are congruent, so one area serves for all: 0.5 * 8 * 0.25 * 0.25 *
            // sin(45 degrees), about 0.1768. The 64 cells then leave about 52.69.
            const double hole = std::fabs(
                loopArea(std::vector<Qx2DVector>(in.points.begin() + 4, in.points.begin() + 12)));
            EXPECT_NEAR(totalArea(t), rows * rows * (1.0 - hole), 1e-9);
            for (const QxMeshFace* f : faces(t)) {
                const Qx2DVector c = centroid(f);
                const double dx = c.x - (std::floor(c.x) + 0.5);
                const double dy = c.y - (std::floor(c.y) + 0.5);
                // An octagon's sides are 0.25 * cos(22.5 degrees), about 0.231, from its centre.
                // The centroid of a face between the holes is therefore always farther than 0.2
                // from the centre of its cell.
                EXPECT_GT(std::hypot(dx, dy), 0.2) << "face in a hole";
            }
            if (!frame) {
                // Without frame the stored indices are the caller's point indices.
                std::vector<std::int32_t> c0, c1, c2;
                ASSERT_TRUE(collectTriangles(t, c0, c1, c2));
                ASSERT_EQ(c0.size(), static_cast<std::size_t>(t.faceCount));
                // The lists follow the order of the mesh's face list, and each triangle starts at
                // the origin of the face's edge, so both are walked in step. The size check above
                // has to come first, as it keeps `f` from running past the last face.
                const QxMeshFace* f = t.firstFace;
                for (std::size_t k = 0; k < c0.size(); ++k, f = f->next) {
                    EXPECT_NEAR(in.points[c0[k]].x, from(f->edge).x, 1e-12);
                    EXPECT_NEAR(in.points[c1[k]].y, from(f->edge->next).y, 1e-12);
                    EXPECT_NEAR(in.points[c2[k]].x, from(f->edge->prev).x, 1e-12);
                }
            }
        }
    }
}

// A star-shaped loop whose long sides cross many Delaunay edges of the
// scattered points: the recovery has to merge and re-triangulate.
TEST(TriangulatePolygons, LongSegmentsAreRecoveredThroughScatteredPoints) {
    for (std::uint32_t seed : {31u, 32u, 33u}) {
        SCOPED_TRACE(seed);
        std::mt19937 gen(seed);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        std::vector<Qx2DVector> star;
        for (int k = 0; k < 14; ++k) {
            // Even corners lie at radius 10 and odd ones between 3 and 5, which makes seven spikes
            // with long sides.
            const double r = k % 2 == 0 ? 10.0 : 3.0 + 2.0 * unit(gen);
            star.emplace_back(r * std::cos(k * std::numbers::pi / 7.0),
                              r * std::sin(k * std::numbers::pi / 7.0));
        }
        PolygonTriangulationInput in;
        in.addLoop(star, 50);
        // The 14 corners count towards the 400, so 386 points are scattered; rejected candidates
        // are simply drawn again.
        while (in.points.size() < 400) {
            const Qx2DVector p(-11.0 + 22.0 * unit(gen), -11.0 + 22.0 * unit(gen));
            bool clear = true;
            for (std::size_t k = 0; k < star.size() && clear; ++k) {
                const Qx2DVector& a = star[k];
                const Qx2DVector& b = star[(k + 1) % star.size()];
                const Qx2DVector d = b - a;
                // Position along the side of the point nearest to p, from 0 at a to 1 at b.
                // Without the clamp, distances would be measured to the endless line and points
                // beyond a side's ends would be rejected too.
                const double t = std::clamp(
                    ((p.x - a.x) * d.x + (p.y - a.y) * d.y) / (d.x * d.x + d.y * d.y), 0.0, 1.0);
                // A point inside a segment makes the mesh route fall back to the plain
                // triangulation without ids, so candidates within 1e-3 of a side are not used.
                clear = std::hypot(p.x - a.x - t * d.x, p.y - a.y - t * d.y) > 1e-3;
            }
            if (clear) {
                in.points.push_back(p);
            }
        }
        seedTriangulationRandom(seed);
        QxMeshTopology2D t;
        ASSERT_TRUE(in.run(t, true, true));
        EXPECT_TRUE(isConsistent(t));
        EXPECT_TRUE(polygonTriangulationAllFacesAreCounterClockwiseTriangles(t));
        EXPECT_TRUE(segmentsAreMarkedEdges(t, in));
        // No absolute value is needed: the angle grows with k, so the star runs counter-clockwise
        // and its area is positive.
        EXPECT_NEAR(totalArea(t), loopArea(star), 1e-9);
        for (const QxMeshFace* f : faces(t)) {
            EXPECT_TRUE(isInsideLoop(star, centroid(f)));
        }
    }
}

// Corner triples, each rotated to start at its lowest index, sorted.
std::vector<std::array<std::int32_t, 3>> triangleSet(const std::vector<std::int32_t>& c0,
                                                     const std::vector<std::int32_t>& c1,
                                                     const std::vector<std::int32_t>& c2) {
    // A sorted vector, not a set, so that a triangle listed twice still shows up in a comparison.
    // Rotating keeps the orientation: (4, 2, 7) becomes (2, 7, 4), while its mirror image (4, 7,
    // 2) becomes (2, 4, 7).
    std::vector<std::array<std::int32_t, 3>> set;
    for (std::size_t i = 0; i < c0.size(); ++i) {
        std::array<std::int32_t, 3> t{c0[i], c1[i], c2[i]};
        std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
        set.push_back(t);
    }
    std::sort(set.begin(), set.end());
    return set;
}

// A ring of n corners (radius 100, waves of `amplitude`), `holes` squares
// (clockwise) inside it and `extra` random points scattered over it, which
// stand in the way of the outline's segments.
PolygonTriangulationInput wavyRegion(int n, double amplitude, int holes, int extra, unsigned seed) {
    PolygonTriangulationInput in;
    std::vector<Qx2DVector> ring;
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * std::numbers::pi * i / n;
        // The radius swings 37 times around the ring between 100 - amplitude and 100 + amplitude;
        // an amplitude of 40 gives 60 to 140, and 0 gives a circle.
        const double r = 100.0 + amplitude * std::sin(37.0 * a);
        ring.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    in.addLoop(ring);
    for (int h = 0; h < holes; ++h) {
        const double a = 2.0 * std::numbers::pi * h / holes;
        // A square has its first corner at radius 40 and reaches at most 40 + 3 * 1.42, about
        // 44.3, so it stays clear of the ring for the amplitudes used here. With no holes the loop
        // does not run, and the division by `holes` is never reached.
        in.addLoop(reversed(square(40.0 * std::cos(a), 40.0 * std::sin(a), 3.0)));
    }
    std::mt19937 random(seed);
    // The range is wider than the plain ring, so some points can fall outside the outline or into
    // a hole; they take part in the triangulation although the region next to them is removed.
    std::uniform_real_distribution<double> coordinate(-130.0, 130.0);
    for (int i = 0; i < extra; ++i) {
        in.points.emplace_back(coordinate(random), coordinate(random));
    }
    return in;
}

// The array path keeps exactly the triangles of the mesh path with the
// outside removed, also where many segments must be recovered through
// crossed edges, loops nest three deep and a segment is given twice.
TEST(PolygonTriangulation, InteriorOnArraysKeepsTheTrianglesOfTheMeshPath) {
    struct Case {
        const char* name;
        PolygonTriangulationInput input;
    };
    std::vector<Case> cases;
    cases.push_back({"plain ring", wavyRegion(400, 0.0, 0, 0, 1)});
    cases.push_back({"waves, holes and scattered points", wavyRegion(600, 40.0, 12, 3000, 2)});
    cases.push_back({"dense points across few segments", wavyRegion(60, 30.0, 3, 5000, 3)});
    PolygonTriangulationInput nested;
    // Kept are the band between the first two squares and the innermost one: 900 - 400 + 100 =
    // 600. The two loose points, (20, 3) and (12, 27), both lie in the band.
    nested.addLoop(square(0, 0, 30));
    nested.addLoop(reversed(square(5, 5, 20)));
    nested.addLoop(square(10, 10, 10));
    nested.points.push_back({20.0, 3.0});
    nested.points.push_back({12.0, 27.0});
    cases.push_back({"island in a hole", nested});
    PolygonTriangulationInput doubled = nested;
    doubled.starts.push_back(doubled.starts[0]);
    doubled.ends.push_back(doubled.ends[0]);
    // Only the mesh route reads ids, and it refuses arrays of different lengths, so the repeated
    // segment needs an id as well.
    doubled.ids.push_back(99);
    cases.push_back({"segment given twice", doubled});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QxMeshTopology2D topology;
        ASSERT_TRUE(c.input.run(topology, true, false));
        std::vector<std::int32_t> m0, m1, m2;
        // Run without a frame, the mesh stores the caller's point indices, the same numbering the
        // array route returns; only this makes the two lists comparable.
        collectTriangles(topology, m0, m1, m2);
        std::vector<std::int32_t> a0, a1, a2;
        ASSERT_TRUE(
            triangulatePolygonInterior(c.input.points, c.input.starts, c.input.ends, a0, a1, a2));
        // Two empty results would be equal as well, so the comparison below needs this check to
        // mean anything.
        EXPECT_FALSE(a0.empty());
        EXPECT_EQ(triangleSet(a0, a1, a2), triangleSet(m0, m1, m2));
    }
}

// Where the mesh path takes a special way, the array path declines and
// appends nothing.
TEST(PolygonTriangulation, InteriorOnArraysDeclinesTheSpecialCases) {
    struct Case {
        const char* name;
        PolygonTriangulationInput input;
    };
    std::vector<Case> cases;
    PolygonTriangulationInput crossing;
    crossing.addLoop(square(0, 0, 10));
    crossing.addLoop(square(5, 5, 10));
    cases.push_back({"crossing loops", crossing});
    PolygonTriangulationInput throughPoint;
    throughPoint.addLoop(square(0, 0, 10));
    throughPoint.points.push_back({5.0, 0.0});
    cases.push_back({"point on a segment", throughPoint});
    PolygonTriangulationInput twins;
    twins.addLoop(square(0, 0, 10));
    // The same position as the square's third corner, but with an index of its own, 4.
    twins.points.push_back({10.0, 10.0});
    cases.push_back({"coinciding points", twins});
    PolygonTriangulationInput oneEnd;
    oneEnd.addLoop(square(0, 0, 10));
    oneEnd.starts.push_back(1);
    oneEnd.ends.push_back(1);
    cases.push_back({"segment of one point", oneEnd});
    PolygonTriangulationInput badIndex;
    badIndex.addLoop(square(0, 0, 10));
    // The square has four points, so 7 is out of range.
    badIndex.ends.back() = 7;
    cases.push_back({"index outside the points", badIndex});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each list starts with one entry. A size of 1 afterwards shows that a refused call
        // neither appended anything nor emptied the caller's lists.
        std::vector<std::int32_t> c0{-5}, c1{-5}, c2{-5};
        EXPECT_FALSE(
            triangulatePolygonInterior(c.input.points, c.input.starts, c.input.ends, c0, c1, c2));
        EXPECT_EQ(c0.size(), 1u);
        EXPECT_EQ(c1.size(), 1u);
        EXPECT_EQ(c2.size(), 1u);
    }
}

// Corners far closer together than the geometric tolerance: every segment is
// an edge of a triangle kept, the region has n + 2h - 2 triangles of the
// loops' area, and no edge between two kept triangles has the far corner of
// one strictly inside the other's circle unless it carries a segment.
TEST(PolygonTriangulation, InteriorOnArraysHandlesCornersCloserThanTheTolerance) {
    const int n = 20000;
    const double radius = 0.1; // corners about 3e-5 apart
    PolygonTriangulationInput in;
    std::vector<Qx2DVector> ring;
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * std::numbers::pi * i / n;
        ring.emplace_back(radius * std::cos(a),
                          radius * (1.0 + 0.2 * std::sin(5.0 * a)) * std::sin(a));
    }
    in.addLoop(ring);
    // The squares start about 0.0079 apart on a circle of radius 0.05, while their diagonal is
    // about 0.0028, so they do not touch one another.
    const int holes = 40;
    double area = std::fabs(loopArea(ring));
    for (int h = 0; h < holes; ++h) {
        const double a = 2.0 * std::numbers::pi * h / holes;
        const auto hole = reversed(square(0.05 * std::cos(a), 0.05 * std::sin(a), 0.002));
        in.addLoop(hole);
        area -= std::fabs(loopArea(hole));
    }
    // Lowest coordinates 0, so that the triangulation decides on exactly
    // these coordinates.
    double minX = in.points[0].x, minY = in.points[0].y;
    for (const Qx2DVector& p : in.points) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
    }
    for (Qx2DVector& p : in.points) {
        p = Qx2DVector(p.x - minX, p.y - minY);
    }
    std::vector<std::int32_t> c0, c1, c2;
    ASSERT_TRUE(triangulatePolygonInterior(in.points, in.starts, in.ends, c0, c1, c2));
    const std::size_t corners = in.points.size();
    // 20000 ring corners and 160 hole corners with 40 holes give 20160 + 80 - 2 = 20238 triangles.
    // The count holds only if each point is used as a corner, so none may be merged with a near
    // neighbour.
    ASSERT_EQ(c0.size(), corners + 2 * holes - 2);
    double sum = 0.0;
    std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t>
        apexOf; // directed edge -> far corner
    for (std::size_t i = 0; i < c0.size(); ++i) {
        const std::int32_t t[3] = {c0[i], c1[i], c2[i]};
        const Qx2DVector& a = in.points[t[0]];
        const Qx2DVector& b = in.points[t[1]];
        const Qx2DVector& c = in.points[t[2]];
        // Twice the signed area; requiring it to be positive rules out flat and clockwise
        // triangles, and the circle test below needs counter-clockwise corners.
        const double twice = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        ASSERT_GT(twice, 0.0);
        sum += 0.5 * twice;
        for (int k = 0; k < 3; ++k) {
            // Each side is stored in the direction its triangle runs through it. A neighbour runs
            // through the shared side the other way, so looking up the reversed pair finds the
            // triangle across it.
            apexOf[{t[k], t[(k + 1) % 3]}] = t[(k + 2) % 3];
        }
    }
    EXPECT_NEAR(sum, area, 1e-9 * area);
    std::set<std::pair<std::int32_t, std::int32_t>> segments;
    for (std::size_t k = 0; k < in.starts.size(); ++k) {
        // Smaller index first, so a segment is found whichever way an edge runs along it.
        segments.insert(std::minmax(in.starts[k], in.ends[k]));
        // Exactly one direction must be present, because a segment separates the region from the
        // outside or a hole. A sum of 0 means that the segment was lost, 2 that triangles were
        // kept on both sides.
        EXPECT_TRUE(apexOf.count({in.starts[k], in.ends[k]}) +
                        apexOf.count({in.ends[k], in.starts[k]}) ==
                    1)
            << "segment " << k;
    }
    int violations = 0;
    for (const auto& [edge, apex] : apexOf) {
        const auto back = apexOf.find({edge.second, edge.first});
        // Border edges have no triangle across them, and segments are forced into the result, so
        // neither has to satisfy the circle condition.
        if (back == apexOf.end() || segments.count(std::minmax(edge.first, edge.second)) > 0) {
            continue;
        }
        // The first three points run counter-clockwise, so a positive sign puts the far corner of
        // the neighbour strictly inside their circle. Zero is allowed: the four corners of a
        // square hole lie on one circle.
        if (inCircleSign(in.points[edge.first], in.points[edge.second], in.points[apex],
                         in.points[back->second]) > 0) {
            ++violations;
        }
    }
    EXPECT_EQ(violations, 0);
}

} // namespace
