/*
 * Checks the steps that turn trim curves into a graph of shared points and index pairs in a
 * surface's (u, v) plane. Single steps run on small hand-made loops: seam shifts, joining of loose
 * ends, collapsing of short edges, pole correction and curve sampling. The steps edit a loop in
 * place and keep one seam flag per point, so the tests compare coordinates and flags after the
 * call. The last test runs prepareTrimLoops on two curves and checks that its rows form a closed
 * outline.
 */
#include "geometry/QxPointList32.h"
#include "nurbs/QxTrimLoops.h"
#include "nurbs/QxTrimmedNurbsSurface.h"

#include "tessellation_shapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

namespace {

using tess_test::flatSurface;

// Closed in u (six points around a circle, knots 0 ... 12, range [3, 9]),
// open degree 1 in v on [0, 1].
QxNurbsSurface closedTube() {
    // The grid runs along u first, then v. The closed direction stores its six points without
    // repeating the first, and takes 6 + 2 * 3 + 1 = 13 knots; the open one takes 2 + 1 + 1 = 4.
    // The period in u is 9 - 3 = 6, which the seam tests below count on.
    std::vector<Qx4DPoint> grid;
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 6; ++i) {
            const double a = 2.0 * M_PI * i / 6;
            grid.emplace_back(std::cos(a), std::sin(a), j, 1.0);
        }
    }
    std::vector<double> u;
    for (int i = 0; i <= 12; ++i) {
        u.push_back(i);
    }
    return QxNurbsSurface(u, {0, 0, 1, 1}, 6, 2, grid, 3, 1, true, false);
}

// Range and closedness are read from the surface, where direction 1 is u and 2 is v, so the
// settings can't disagree with it. Both directions get the same tolerance. No pole flag is set
// here; a test that needs one sets it afterwards.
QxTrimLoopSettings settingsFor(const QxNurbsSurface& s, double tol) {
    QxTrimLoopSettings out;
    s.getParameterRange(out.uMin, out.uMax, 1);
    s.getParameterRange(out.vMin, out.vMax, 2);
    out.closedU = s.isClosed(1);
    out.closedV = s.isClosed(2);
    out.tolU = out.tolV = tol;
    // The cosine of slightly less than 11.25 degrees: a turn of exactly pi / 16 has a smaller
    // cosine than this, so it falls on the far side of the limit.
    out.cosAngle = std::cos(3.14159265358979 / 16 - 1e-5);
    out.sampleCount = 16;
    return out;
}

QxTrimLoop loopOf(std::vector<Qx2DVector> points, std::vector<std::uint8_t> flags = {}) {
    QxTrimLoop loop;
    // No flags means that no point is on the seam. The list is sized from points before points is
    // moved from, so this block must stay above the move.
    if (flags.empty()) {
        flags.assign(points.size(), 0);
    }
    loop.points = std::move(points);
    loop.seamFlags = std::move(flags);
    return loop;
}

void expectPoint(const Qx2DVector& p, double x, double y, double tol = 1e-12) {
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
}

// The seam shift adds or subtracts one whole period of 6 when that brings the point closer to the
// reference, so a result may lie outside [3, 9].
TEST(TrimLoopsTest, SnapAcrossSeamTakesTheNearerPeriodInClosedDirectionsOnly) {
    const QxTrimmedNurbsSurface trimmed(closedTube());
    ASSERT_FALSE(trimmed.getSurface().isEmpty());
    struct Case {
        Qx2DVector p, r, expected;
    };
    // 3.2 is 5.7 from 8.9, but 9.2 is only 0.3 away; 8.8 goes down to 2.8 in the same way. 5.0 and
    // 6.0 are less than half a period apart, so nothing moves. In the last row the gap of 0.8
    // exceeds half the v range, and a closed v would have given -0.1.
    const Case cases[] = {
        {{3.2, 0.5}, {8.9, 0.5}, {9.2, 0.5}},
        {{8.8, 0.5}, {3.1, 0.5}, {2.8, 0.5}},
        {{5.0, 0.5}, {6.0, 0.5}, {5.0, 0.5}},
        {{5.0, 0.9}, {5.0, 0.1}, {5.0, 0.9}}, // v is open
    };
    for (const Case& c : cases) {
        Qx2DVector p = c.p;
        snapAcrossSeam(trimmed, p, c.r);
        expectPoint(p, c.expected.x, c.expected.y);
    }
}

TEST(TrimLoopsTest, UnwrapSeamsCascadesFromTheUnflaggedNeighbours) {
    const QxTrimmedNurbsSurface trimmed(closedTube());
    // Forward: two flagged points after an unflagged one near u = 9.
    QxTrimLoop forward = loopOf({{8.5, 0.5}, {3.0, 0.5}, {3.0, 0.6}, {8.6, 0.7}}, {0, 1, 1, 0});
    // Point 1 goes from 3.0 to 9.0, as that is 0.5 from 8.5 instead of 5.5. Point 2 is then
    // measured against the moved point 1; against the old value 3.0 it would have stayed. The
    // flags are cleared once the side is settled.
    unwrapSeams(trimmed, forward);
    EXPECT_EQ(forward.seamFlags, (std::vector<std::uint8_t>{0, 0, 0, 0}));
    expectPoint(forward.points[1], 9.0, 0.5);
    expectPoint(forward.points[2], 9.0, 0.6);
    // Backward: flagged points at the start take the side of the next one.
    QxTrimLoop backward = loopOf({{9.0, 0.2}, {9.0, 0.3}, {3.4, 0.4}}, {1, 1, 0});
    // Flagged points at the start have no settled point before them, so they are resolved from the
    // back: 9.0 becomes 3.0 next to 3.4, and point 0 then follows point 1.
    unwrapSeams(trimmed, backward);
    expectPoint(backward.points[0], 3.0, 0.2);
    expectPoint(backward.points[1], 3.0, 0.3);
}

// Joining moves end points only. The loops stay separate and keep their point counts; two ends
// count as joined when they have equal coordinates.
TEST(TrimLoopsTest, JoinsLooseEndsWithinTheTolerance) {
    const QxTrimmedNurbsSurface flat(flatSurface());
    const QxTrimLoopSettings settings = settingsFor(flat.getSurface(), 0.01);
    struct Case {
        const char* name;
        std::vector<QxTrimLoop> loops;
        std::vector<std::vector<Qx2DVector>> expected;
    };
    // With a tolerance of 0.01, 0.5 and 0.505 meet at 0.5025. In the third case 0.508 and 0.502
    // are both in reach of 0.5; the nearer one wins and both move to 0.501. The end at 0.508 is
    // then 0.007 from the joined pair and still stays, so a joined end takes no second partner. In
    // the last case 0.205 is within reach of the closed loop's end, but a closed loop has no loose
    // end to offer.
    const Case cases[] = {
        {"ends 0.005 apart meet at their midpoint",
         {loopOf({{0.1, 0.1}, {0.5, 0.1}}), loopOf({{0.505, 0.1}, {0.5, 0.5}})},
         {{{0.1, 0.1}, {0.5025, 0.1}}, {{0.5025, 0.1}, {0.5, 0.5}}}},
        {"ends 0.02 apart stay",
         {loopOf({{0.1, 0.1}, {0.5, 0.1}}), loopOf({{0.52, 0.1}, {0.5, 0.5}})},
         {{{0.1, 0.1}, {0.5, 0.1}}, {{0.52, 0.1}, {0.5, 0.5}}}},
        {"the nearest end wins",
         {loopOf({{0.1, 0.1}, {0.5, 0.1}}), loopOf({{0.508, 0.1}, {0.6, 0.6}}),
          loopOf({{0.502, 0.1}, {0.6, 0.2}})},
         {{{0.1, 0.1}, {0.501, 0.1}}, {{0.508, 0.1}, {0.6, 0.6}}, {{0.501, 0.1}, {0.6, 0.2}}}},
        {"a closed loop keeps its own ends",
         {loopOf({{0.2, 0.2}, {0.4, 0.2}, {0.4, 0.4}, {0.2, 0.2}}),
          loopOf({{0.205, 0.2}, {0.1, 0.1}})},
         {{{0.2, 0.2}, {0.4, 0.2}, {0.4, 0.4}, {0.2, 0.2}}, {{0.205, 0.2}, {0.1, 0.1}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The loops are edited in place, so each case works on a copy.
        std::vector<QxTrimLoop> loops = c.loops;
        joinLoopEnds(flat, loops, settings);
        ASSERT_EQ(loops.size(), c.expected.size());
        for (std::size_t i = 0; i < loops.size(); ++i) {
            ASSERT_EQ(loops[i].points.size(), c.expected[i].size());
            for (std::size_t k = 0; k < loops[i].points.size(); ++k) {
                expectPoint(loops[i].points[k], c.expected[i][k].x, c.expected[i][k].y, 1e-12);
            }
        }
    }
}

// The flagged end at u = 9.0 is the same surface point as u = 3.0, which is 0.001 from the other
// loop's end and within the tolerance of 0.012. Measured without the period, the two ends would be
// 5.999 apart.
TEST(TrimLoopsTest, AnEndOnTheSeamJumpsToItsPartnerAcrossTheSeam) {
    const QxTrimmedNurbsSurface trimmed(closedTube());
    const QxTrimLoopSettings settings = settingsFor(trimmed.getSurface(), 0.012);
    std::vector<QxTrimLoop> loops = {loopOf({{3.4, 0.5}, {3.001, 0.5}}),
                                     loopOf({{9.0, 0.5}, {8.5, 0.6}}, {1, 0})};
    joinLoopEnds(trimmed, loops, settings);
    // Unlike two ordinary ends, these do not meet halfway at 3.0005: the unflagged end stays and
    // the flagged one takes over its position and loses its flag.
    expectPoint(loops[0].points[1], 3.001, 0.5);
    expectPoint(loops[1].points[0], 3.001, 0.5);
    EXPECT_EQ(loops[1].seamFlags[0], 0);
}

// A segment graph as plain rows: segment k runs from points[starts[k]] to points[ends[k]], so
// starts and ends have equal length.
struct GraphRows {
    std::vector<Qx2DVector> points;
    std::vector<std::int32_t> starts, ends;
};

// Builds the graph from chains of points, collapses it and reads back what is left. Neighbouring
// segments repeat their common point, and the expected rows list such a point once.
GraphRows collapse(const std::vector<std::vector<Qx2DVector>>& chains, double length) {
    QxPointList32 graph;
    std::int32_t id = 0;
    for (const auto& chain : chains) {
        // Comparing k + 1 with the size keeps an empty chain from wrapping around at size() - 1.
        // The id is not reset between chains, so every segment gets its own number.
        for (std::size_t k = 0; k + 1 < chain.size(); ++k, ++id) {
            graph.addSegment(Qx3DSegment(Qx3DPoint(chain[k].x, chain[k].y, 0),
                                         Qx3DPoint(chain[k + 1].x, chain[k + 1].y, 0)),
                             &id);
        }
    }
    collapseShortLoopEdges(graph, length);
    GraphRows out;
    extractLoopGraph(graph, out.points, out.starts, out.ends);
    return out;
}

TEST(TrimLoopsTest, ShortEdgesAreCollapsed) {
    struct Case {
        const char* name;
        std::vector<std::vector<Qx2DVector>> chains;
        std::vector<Qx2DVector> points;
        std::vector<std::int32_t> starts, ends;
        // An edge is short when its length is below this limit; only the limit-length case sets
        // its own value.
        double length = 0.001;
    };
    // What happens to a short edge depends on its ends. Between two other edges it shrinks to its
    // midpoint: 1 and 1.0005 give 1.00025. At a loose end it disappears with its outer vertex, and
    // the inner vertex does not move. An isolated one leaves a vertex that no segment uses, so the
    // other segment runs from 1 to 2. The limit is strict: 0.25 is exact in binary, and an edge of
    // that length stays. The triangle shrinks to two opposite edges between the same two vertices,
    // and both are kept.
    const Case cases[] = {
        {"inner edge collapses to its midpoint",
         {{{0, 0}, {1, 0}, {1.0005, 0}, {2, 0}}},
         {{0, 0}, {1.00025, 0}, {2, 0}},
         {0, 1},
         {1, 2}},
        {"a short loose end goes with its end vertex",
         {{{0, 0}, {1, 0}, {1.0005, 0}}},
         {{0, 0}, {1, 0}},
         {0},
         {1}},
        {"a short first edge goes with its start vertex",
         {{{0, 0}, {0.0005, 0}, {1, 0}}},
         {{0.0005, 0}, {1, 0}},
         {0},
         {1}},
        {"an isolated short edge leaves its end vertex",
         {{{0, 0}, {0.0005, 0}}, {{0.5, 0.5}, {0.9, 0.5}}},
         {{0.0005, 0}, {0.5, 0.5}, {0.9, 0.5}},
         {1},
         {2}},
        {"edges of the limit length stay",
         {{{0, 0}, {0.25, 0}, {1, 0}}},
         {{0, 0}, {0.25, 0}, {1, 0}},
         {0, 1},
         {1, 2},
         0.25},
        {"a closed triangle with one short edge",
         {{{0, 0}, {1, 0}, {1, 0.0004}, {0, 0}}},
         {{0, 0}, {1, 0.0002}},
         {0, 1},
         {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GraphRows g = collapse(c.chains, c.length);
        ASSERT_EQ(g.points.size(), c.points.size());
        for (std::size_t i = 0; i < g.points.size(); ++i) {
            expectPoint(g.points[i], c.points[i].x, c.points[i].y, 1e-12);
        }
        EXPECT_EQ(g.starts, c.starts);
        EXPECT_EQ(g.ends, c.ends);
    }
}

// A point on the pole edge has no meaningful u, so it takes the mean u of the points off the pole:
// (0.4 + 0.8) / 2 = 0.6. Points count as on the pole within the tolerance of 0.002, which takes in
// v = 0.0002, and their v is left alone.
TEST(TrimLoopsTest, PoleCorrectionMovesPolePointsToTheMeanOfTheOthers) {
    QxTrimLoopSettings s = settingsFor(flatSurface(), 0.002);
    s.poleVMin = true;
    std::vector<QxTrimLoop> loops = {loopOf({{0.2, 0.0002}, {0.4, 0.5}, {0.8, 0.7}, {0.6, 0.0}})};
    correctPoles(loops, s);
    expectPoint(loops[0].points[0], 0.6, 0.0002);
    expectPoint(loops[0].points[3], 0.6, 0.0);
    expectPoint(loops[0].points[1], 0.4, 0.5);

    // With every point on the pole there is no mean: nothing moves.
    std::vector<QxTrimLoop> onPole = {loopOf({{0.2, 0.0}, {0.4, 0.0001}})};
    correctPoles(onPole, s);
    expectPoint(onPole[0].points[0], 0.2, 0.0);
    expectPoint(onPole[0].points[1], 0.4, 0.0001);
    // Without a pole flag nothing moves either.
    s.poleVMin = false;
    std::vector<QxTrimLoop> noPole = loops;
    // The copied loop is already corrected, so its first point is put back off the mean; otherwise
    // a wrong correction to 0.6 would go unnoticed.
    noPole[0].points[0] = {0.3, 0.0};
    correctPoles(noPole, s);
    expectPoint(noPole[0].points[0], 0.3, 0.0);
}

TEST(TrimLoopsTest, TrimCurvesAreSampledByHowTheSurfaceBends) {
    struct Case {
        const char* name;
        QxNurbsSurface surface;
        QxBSplineCurve curve;
        std::size_t minPoints, maxPoints;
    };
    // The control points lie on one line but are unevenly spaced, so the curve is straight
    // although its speed varies. It must still reduce to its two ends.
    const QxBSplineCurve straightCubic({0, 0, 0, 0, 1, 1, 1, 1},
                                       {{0.1, 0.3, 1}, {0.3, 0.3, 1}, {0.6, 0.3, 1}, {0.9, 0.3, 1}},
                                       3, false);
    // Two points are enough only when both the curve and the surface under it are straight. On the
    // dome the same line must be split, and the upper bound shows that the splitting stops.
    const Case cases[] = {
        {"straight line on a flat surface", flatSurface(),
         tess_test::polyline({{0.1, 0.3}, {0.9, 0.3}}), 2, 2},
        {"straight cubic on a flat surface", flatSurface(), straightCubic, 2, 2},
        {"straight line on a bent surface", tess_test::domeSurface(),
         tess_test::polyline({{0.1, 0.3}, {0.9, 0.3}}), 6, 200},
        {"empty curve", flatSurface(), QxBSplineCurve(), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QxTrimmedNurbsSurface trimmed(c.surface);
        trimmed.addParameterCurve(c.curve);
        const QxTrimLoopSettings s = settingsFor(c.surface, 0.0016);
        // The loop starts with a stray point at (7, 7), so sampling must replace the old contents
        // and not append to them. For the empty curve this means that the loop ends up empty.
        QxTrimLoop loop = loopOf({{7, 7}});
        sampleTrimCurve(trimmed, 0, s, loop);
        EXPECT_GE(loop.points.size(), c.minPoints);
        EXPECT_LE(loop.points.size(), c.maxPoints);
        EXPECT_EQ(loop.seamFlags.size(), loop.points.size());
        for (std::size_t k = 0; k < loop.points.size(); ++k) {
            EXPECT_NEAR(loop.points[k].y, 0.3, 1e-12);
            EXPECT_EQ(loop.seamFlags[k], 0);
            if (k > 0) {
                // Strictly growing x also rules out repeated points.
                EXPECT_GT(loop.points[k].x, loop.points[k - 1].x);
            }
        }
        if (!loop.points.empty()) {
            expectPoint(loop.points.front(), 0.1, 0.3);
            expectPoint(loop.points.back(), 0.9, 0.3);
        }
    }
}

TEST(TrimLoopsTest, AClosedLoopOnAFlatRegionKeepsItsCorners) {
    // Neither a closed loop whose pieces are all straight nor a closed loop
    // taken in a single step may shrink to its coinciding end points.
    const std::vector<double> k{0, 0, 1, 1};
    const QxNurbsSurface bilinear(k, k, 2, 2,
                                  {Qx4DPoint(0, 0, 0, 1), Qx4DPoint(1, 0, 0, 1),
                                   Qx4DPoint(0, 1, 0, 1), Qx4DPoint(1, 1, 0, 1)},
                                  1, 1, false, false);
    struct Case {
        const char* name;
        QxNurbsSurface surface;
        QxBSplineCurve curve;
        // The closing point counts as well: a rectangle has 4 + 1 points, a triangle 3 + 1.
        std::size_t minPoints;
    };
    const Case cases[] = {
        {"rectangle on a bicubic plane", flatSurface(), tess_test::rectangle(0.1, 0.1, 0.9, 0.9),
         5},
        {"rectangle on a bilinear plane", bilinear, tess_test::rectangle(0.1, 0.1, 0.9, 0.9), 5},
        {"triangle on a bilinear plane", bilinear,
         tess_test::polyline({{0.1, 0.1}, {0.9, 0.1}, {0.5, 0.8}, {0.1, 0.1}}), 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QxTrimmedNurbsSurface trimmed(c.surface);
        trimmed.addParameterCurve(c.curve);
        QxTrimLoop loop;
        sampleTrimCurve(trimmed, 0, settingsFor(c.surface, 0.0016), loop);
        EXPECT_GE(loop.points.size(), c.minPoints);
        const std::size_t n = c.curve.getControlPointCount();
        for (std::size_t i = 0; i < n; ++i) {
            Qx2DVector corner;
            ASSERT_TRUE(c.curve.getControlPoint2D(static_cast<unsigned>(i), corner));
            // The starting value is far above the limit of 0.002, so a corner with no sample near
            // it fails, and so does an empty loop.
            double nearest = 1.0;
            for (const Qx2DVector& p : loop.points) {
                nearest = std::min(nearest, std::hypot(p.x - corner.x, p.y - corner.y));
            }
            EXPECT_LT(nearest, 0.002) << i;
        }
    }
    // A trim curve collapsed to one point still reduces to its two ends.
    QxTrimmedNurbsSurface trimmed(flatSurface());
    trimmed.addParameterCurve(tess_test::polyline({{0.3, 0.3}, {0.3, 0.3}, {0.3, 0.3}}));
    QxTrimLoop loop;
    sampleTrimCurve(trimmed, 0, settingsFor(flatSurface(), 0.0016), loop);
    EXPECT_EQ(loop.points.size(), 2u);
}

TEST(TrimLoopsTest, ASpaceCurveIsProjectedIntoTheParameterPlane) {
    QxTrimmedNurbsSurface trimmed(flatSurface());
    trimmed.addSpaceCurve(tess_test::spaceCircle(0.5, 0.5, 0.3));
    const QxTrimLoopSettings s = settingsFor(trimmed.getSurface(), 0.002);
    QxTrimLoop loop;
    sampleTrimCurve(trimmed, 0, s, loop);
    // A circle cut into 16 steps gives 17 points, because the start at (0.8, 0.5) is repeated as
    // the end.
    ASSERT_EQ(loop.points.size(), s.sampleCount + 1u);
    for (const Qx2DVector& p : loop.points) {
        // The flat surface maps (u, v) to (x, y).
        EXPECT_NEAR(std::hypot(p.x - 0.5, p.y - 0.5), 0.3, 1e-5);
    }
    expectPoint(loop.points.front(), 0.8, 0.5, 1e-5);
    expectPoint(loop.points.back(), 0.8, 0.5, 1e-5);
}

TEST(TrimLoopsTest, PreparedLoopsCloseWhenTheirEndsAreJoined) {
    // Two halves of a square whose meeting ends lie 0.001 apart.
    QxTrimmedNurbsSurface trimmed(flatSurface());
    trimmed.addParameterCurve(tess_test::polyline({{0.2, 0.2}, {0.8, 0.2}, {0.8, 0.8}}));
    trimmed.addParameterCurve(tess_test::polyline({{0.801, 0.8}, {0.2, 0.8}, {0.2, 0.201}}));
    // The tolerance of 0.0012 is just above the gap of 0.001, so both pairs of ends can be joined.
    QxTrimLoopSettings s = settingsFor(trimmed.getSurface(), 0.002 * 0.6);
    std::vector<Qx2DVector> points;
    std::vector<std::int32_t> starts, ends;
    prepareTrimLoops(trimmed, s, points, starts, ends);
    // Each half keeps its five initial samples (it is not straight); the two
    // pairs of joined ends are shared.
    ASSERT_EQ(points.size(), 8u);
    // Four segments per half. The joined ends are stored once, which takes the 2 * 5 points down
    // to 8.
    ASSERT_EQ(starts.size(), 8u);
    // Every vertex is the start of one segment and the end of another.
    std::map<std::int32_t, int> asStart, asEnd;
    for (std::size_t k = 0; k < starts.size(); ++k) {
        ++asStart[starts[k]];
        ++asEnd[ends[k]];
    }
    // Together with the counts this means that the segments form closed loops with one running
    // direction. A vertex that is missing from a map reads as 0 here and fails the check.
    for (std::int32_t v = 0; v < 8; ++v) {
        EXPECT_EQ(asStart[v], 1) << v;
        EXPECT_EQ(asEnd[v], 1) << v;
    }
    for (const Qx2DVector& p : points) {
        // Joined ends lie at the middle of their gap, such as 0.8005, so they are 0.0005 off the
        // side and the bound has to be wider than that.
        EXPECT_TRUE(std::fabs(p.x - 0.2) < 1e-3 || std::fabs(p.x - 0.8) < 1e-3 ||
                    std::fabs(p.y - 0.2) < 1e-3 || std::fabs(p.y - 0.8) < 1e-3);
    }
}

} // namespace
