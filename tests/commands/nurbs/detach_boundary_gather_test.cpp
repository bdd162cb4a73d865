// Cut lists and texture shares of detaching, border curves of surfaces and
// gathering part lines to one point, on kernel shapes.

#include "nurbs/QxBoundaryCurves.h"
#include "commands/nurbs/QxDetachPieces.h"
#include "nurbs/QxGatherToPoint.h"
#include "tests/commands/nurbs/nurbs_edit_test_shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace net = nurbs_edit_test;

// ---- cut lists and texture placements -------------------------------------------

TEST(DetachPiecesTest, CutListsTakeTheSelectedCandidates) {
    // A cubic of 7 points: knots 0 0 0 0 1 2 3 4 4 4 4, lines at 0 1 2 3 4.
    const std::vector<double> knots = net::clampedKnots(7, 3);
    // A selected line is named by its number, while the expected result names knots. With degree
    // 3, line n lies at knot index 3 + n.
    struct Case {
        const char* name;
        std::vector<double> knots;
        bool closed;
        int lines;
        std::vector<int> selected;
        std::vector<int> indices;
        std::vector<double> values;
    };
    const Case cases[] = {
        {"two inner lines", knots, false, 5, {1, 3}, {4, 6}, {1, 3}},
        {"only the ends", knots, false, 5, {0, 4}, {}, {}},
        {"everything of an open curve", knots, false, 5, {0, 1, 2, 3, 4}, {4, 5, 6}, {1, 2, 3}},
        // A closed direction: every line is a candidate, the first one too.
        {"closed", {0, 1, 2, 3, 4, 5, 6, 7, 8}, true, 3, {0, 2}, {3, 5}, {3, 5}},
        // Lines at one knot value cut once.
        {"repeated knot", {0, 0, 0, 0, 1, 1, 2, 2, 2, 2}, false, 4, {1, 2}, {4}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The selection is passed as a predicate over line numbers, so the cut list does not
        // depend on how the caller stores its selected parts.
        const QxCutList cuts = cutListFromLines(c.knots, 3, c.closed, c.lines, [&](int line) {
            for (const int s : c.selected)
                if (s == line)
                    return true;
            return false;
        });
        EXPECT_EQ(cuts.knotIndices, c.indices);
        EXPECT_EQ(cuts.values, c.values);
    }
}

TEST(DetachPiecesTest, TexturePlacementIsSharedOut) {
    using Pieces = std::vector<std::pair<double, double>>;
    // start and length place the texture over the parameter range a0 to a1, and the cuts are
    // parameters in that range. Each expected pair is the start and length of one piece.
    struct Case {
        const char* name;
        double start;
        double length;
        double a0;
        double a1;
        std::vector<double> cuts;
        bool closed;
        Pieces expected;
    };
    // In "offset range" the cuts 3 and 5 lie at 0.25 and 0.75 of the range 2 to 6. The middle
    // piece therefore starts at 0.5 + 0.25 * 2 = 1.0 and has length 0.5 * 2 = 1.0. Open cases give
    // one piece more than there are cuts; the closed ones give as many pieces as cuts, so a single
    // cut leaves one piece covering the full length.
    const Case cases[] = {
        {"quarter", 0, 1, 0, 1, {0.25}, false, {{0, 0.25}, {0.25, 0.75}}},
        {"offset range", 0.5, 2, 2, 6, {3, 5}, false, {{0.5, 0.5}, {1.0, 1.0}, {2.0, 0.5}}},
        {"no cut", 0.2, 0.7, 0, 1, {}, false, {{0.2, 0.7}}},
        // Closed: the last piece wraps from the last cut over the seam.
        {"closed", 0, 1, 0, 4, {1, 3}, true, {{0.25, 0.5}, {0.75, 0.5}}},
        {"closed, one cut", 0, 1, 0, 4, {1}, true, {{0.25, 1.0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Pieces pieces = splitTexturePlacement(c.start, c.length, c.a0, c.a1, c.cuts, c.closed);
        ASSERT_EQ(pieces.size(), c.expected.size());
        double total = 0;
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            EXPECT_NEAR(pieces[k].first, c.expected[k].first, 1e-12) << k;
            EXPECT_NEAR(pieces[k].second, c.expected[k].second, 1e-12) << k;
            total += pieces[k].second;
        }
        // The pieces must use up the whole placement. In a closed direction this fails if the
        // stretch before the first cut is not added to the last piece.
        EXPECT_NEAR(total, c.length, 1e-12);
    }
}

// ---- border curves -------------------------------------------------------------

TEST(BoundaryCurvesTest, OpenPatchGivesFourCurvesMeetingAtTheCorners) {
    // Four points of degree 3 in u and three of degree 2 in v. The different counts and degrees
    // expose a mix-up of the two directions, and the z term lifts only the corner (3, 2), to 0.1 *
    // 3 * 2 = 0.6, among the four corners.
    const QxNurbsSurface s = net::patch(4, 3, 3, 2, [](int i, int j) {
        return Qx3DPoint(i, j, 0.1 * i * j);
    });
    const std::vector<QxNurbsCurve> curves = surfaceBorderCurves(s);
    ASSERT_EQ(curves.size(), 4u);
    // u start, u end (along v), v start, v end (along u).
    const Qx3DPoint ends[4][2] = {{{0, 0, 0}, {0, 2, 0}},
                                  {{3, 0, 0}, {3, 2, 0.6}},
                                  {{0, 0, 0}, {3, 0, 0}},
                                  {{0, 2, 0}, {3, 2, 0.6}}};
    // The borders at the u ends run along v and take its degree 2; the borders at the v ends run
    // along u and take degree 3.
    const int degrees[4] = {2, 2, 3, 3};
    for (std::size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        ASSERT_FALSE(curves[k].isEmpty());
        EXPECT_EQ(curves[k].getDegree(), degrees[k]);
        EXPECT_FALSE(curves[k].isClosed());
        const std::vector<Qx4DPoint>& points = curves[k].getControlPoints();
        net::expectNear(net::cartesian(points.front()), ends[k][0]);
        net::expectNear(net::cartesian(points.back()), ends[k][1]);
    }
}

TEST(BoundaryCurvesTest, CylinderGivesItsTwoClosedRimsWithTheirWeights) {
    const QxNurbsSurface tube = net::cylinder(2, 3);
    const std::vector<QxNurbsCurve> curves = surfaceBorderCurves(tube);
    // The direction around the tube is closed and has no border, so only the two ends of the other
    // direction give curves.
    ASSERT_EQ(curves.size(), 2u);
    std::vector<double> ringWeights;
    const QxNurbsCurve ring = net::circle(2);
    for (const Qx4DPoint& p : ring.getControlPoints())
        ringWeights.push_back(p.w);
    // Weights are compared as sorted lists, so the check does not depend on the control point at
    // which a rim starts or on its direction.
    std::sort(ringWeights.begin(), ringWeights.end());
    for (std::size_t k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(curves[k].isClosed());
        EXPECT_EQ(curves[k].getDegree(), 2);
        std::vector<double> weights;
        for (const Qx4DPoint& p : curves[k].getControlPoints())
            weights.push_back(p.w);
        std::sort(weights.begin(), weights.end());
        ASSERT_EQ(weights.size(), ringWeights.size());
        for (std::size_t i = 0; i < weights.size(); ++i)
            EXPECT_NEAR(weights[i], ringWeights[i], 1e-15);
        double t0 = 0;
        double t1 = 0;
        ASSERT_TRUE(curves[k].getParameterRange(t0, t1));
        for (int step = 0; step <= 12; ++step) {
            Qx3DPoint p;
            ASSERT_TRUE(curves[k].getPosition3D(t0 + (t1 - t0) * step / 12.0, p));
            // A rational curve stays on the circle between its control points only if the weights
            // came along with the points, so sampling the radius tests more than the control
            // points could.
            EXPECT_NEAR(std::hypot(p.x, p.y), 2.0, 1e-9);
            // The order of the rims is fixed: the first lies at z = 0, the second at z = 3.
            EXPECT_NEAR(p.z, k == 0 ? 0.0 : 3.0, 1e-12);
        }
    }
}

TEST(BoundaryCurvesTest, BorderWhoseKnotsDoNotFitIsEmpty) {
    // Two control points of degree 3 in v: a surface accepts it, a curve not.
    const QxNurbsSurface s(net::clampedKnots(4, 3), {0, 0, 0, 1, 1, 1}, 4, 2,
                           net::weighted({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0},
                                          {0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {3, 1, 0}}),
                           3, 3, false, false);
    ASSERT_FALSE(s.isEmpty());
    const std::vector<QxNurbsCurve> curves = surfaceBorderCurves(s);
    // An unusable border keeps its place as an empty curve, so the position in the result still
    // tells which border it is. Only the two running along v are affected; the two along u have
    // four points and fit.
    ASSERT_EQ(curves.size(), 4u);
    EXPECT_TRUE(curves[0].isEmpty());
    EXPECT_TRUE(curves[1].isEmpty());
    EXPECT_FALSE(curves[2].isEmpty());
    EXPECT_FALSE(curves[3].isEmpty());
}

// ---- gathering ------------------------------------------------------------------

namespace {

// Uses EXPECT because the ASSERT macros work only in functions returning void. After a failed
// evaluation the test is marked as failed but goes on with whatever p holds.
Qx3DPoint gatherTestPoint(const QxNurbsCurve& c, double t) {
    Qx3DPoint p;
    EXPECT_TRUE(c.getPosition3D(t, p));
    return p;
}

} // namespace

TEST(GatherToPointTest, BothEndsOfAnOpenCubicMeetAtTheirMidpoint) {
    const QxNurbsCurve c =
        net::openCurve({{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 2}}, 3);
    // Lines: 0 (start) and 1 (end).
    const QxNurbsCurve g = gatherCurveLines(c, {true, true});
    // The curve already ends on its outer control points, so gathering the ends only moves those
    // two and inserts no knot. The midpoint of (0, 0, 0) and (4, 0, 2) is (2, 0, 1).
    ASSERT_EQ(g.getControlPointCount(), 4u);
    net::expectNear(net::cartesian(g.getControlPoints().front()), {2, 0, 1});
    net::expectNear(net::cartesian(g.getControlPoints().back()), {2, 0, 1});
    EXPECT_FALSE(g.isClosed());
    // The inner neighbour stays where it was: gathering moves the selected points, not the control
    // points around them.
    net::expectNear(net::cartesian(g.getControlPoints()[1]), {1, 2, 0});
}

TEST(GatherToPointTest, SingleInnerKnotBecomesInterpolatingWithoutMoving) {
    const QxNurbsCurve c = net::openCurve({{0, 0, 0}, {1, 2, 0}, {2, -1, 0}, {3, 2, 1}, {4, 0, 0}}, 3);
    // Knots 0 0 0 0 1 2 2 2 2: lines 0, 1, 2; the middle one selected.
    const QxNurbsCurve g = gatherCurveLines(c, {false, true, false});
    // Knot 1 occurs once and is raised to the degree, 3, so that a control point lies on the curve
    // there. The two inserted knots add two control points, 5 + 2 = 7.
    EXPECT_EQ(g.getControlPointCount(), 7u);
    EXPECT_EQ(g.getKnotMultiplicity(1.0), 3);
    // A single line is its own average, so nothing may move. The samples cover both ends, the knot
    // itself and a point on each side of it.
    for (const double t : {0.0, 0.4, 1.0, 1.5, 2.0})
        net::expectNear(gatherTestPoint(g, t), gatherTestPoint(c, t));
}

TEST(GatherToPointTest, TwoInnerKnotsGatherAtTheirMidpoint) {
    const QxNurbsCurve c = net::openCurve(net::along({0, 0, 0}, {6, 0, 0}, 7), 3);
    // Knots 0 0 0 0 1 2 3 4 4 4 4: lines 0 ... 4; lines 1 and 3.
    const QxNurbsCurve g = gatherCurveLines(c, {false, true, false, true, false});
    Qx3DPoint at1 = gatherTestPoint(g, 1.0);
    Qx3DPoint at3 = gatherTestPoint(g, 3.0);
    // Meeting is checked apart from the place, which follows below. Knot insertion keeps the
    // parameters, so the gathered points are still found at 1 and 3.
    net::expectNear(at1, at3);
    // The expected midpoint comes from the original curve, since both points have already moved in
    // g.
    const Qx3DPoint before1 = gatherTestPoint(c, 1.0);
    const Qx3DPoint before3 = gatherTestPoint(c, 3.0);
    net::expectNear(at1, (before1 + before3) * 0.5);
}

TEST(GatherToPointTest, ClosedCurveStartAndAnotherLineMeet) {
    const QxNurbsCurve ring = net::circle(1);
    // The circle's knots are doubled at every eighth of its range: lines 0
    // and 1 lie at its start (1, 0, 0), lines 4 and 5 half way round at
    // (-1, 0, 0). A selection takes both lines of one knot.
    std::vector<bool> lines(ring.getKnotCount() - 2 * 2 - 1, false);
    for (const std::size_t line : {0u, 1u, 4u, 5u})
        lines[line] = true;
    const QxNurbsCurve g = gatherCurveLines(ring, lines);
    EXPECT_TRUE(g.isClosed());
    // Doubled knots already have the full multiplicity for degree 2, so no knot is inserted and
    // the count stays.
    EXPECT_EQ(g.getControlPointCount(), ring.getControlPointCount());
    double g0 = 0;
    double g1 = 0;
    ASSERT_TRUE(g.getParameterRange(g0, g1));
    // The two places (1, 0, 0) and (-1, 0, 0) average to the centre of the circle. The start and
    // the point half way round must both land there.
    net::expectNear(gatherTestPoint(g, g0), {0, 0, 0});
    net::expectNear(gatherTestPoint(g, g0 + (g1 - g0) / 2), {0, 0, 0});
}

TEST(GatherToPointTest, SurfaceLineCollapsesToOnePoint) {
    const QxNurbsSurface s = net::patch(4, 4, 3, 3, [](int i, int j) {
        return Qx3DPoint(i, j, 0.2 * i);
    });
    // The v-start line (v line 0) of a bicubic patch.
    const QxNurbsSurface g = gatherSurfaceLines(s, {}, {true, false});
    ASSERT_EQ(g.getControlPointCount(1), 4);
    ASSERT_EQ(g.getControlPointCount(2), 4);
    for (int i = 0; i < 4; ++i) {
        Qx3DPoint p;
        ASSERT_TRUE(g.getControlPoint3D(static_cast<unsigned>(i), 0, p));
        // Average of the row (i, 0, 0.2 * i) for i from 0 to 3: x is 6 / 4 = 1.5 and z is 0.2 *
        // 1.5 = 0.3.
        net::expectNear(p, {1.5, 0, 0.3});
        // The next row stays.
        ASSERT_TRUE(g.getControlPoint3D(static_cast<unsigned>(i), 1, p));
        net::expectNear(p, {static_cast<double>(i), 1, 0.2 * i});
    }
}

TEST(GatherToPointTest, CylinderSeamCollapses) {
    const QxNurbsSurface tube = net::cylinder(1, 2, 3, 2);
    std::vector<bool> linesU(static_cast<std::size_t>(tube.getKnotVector(1).size()) - 2 * 2 - 1,
                             false);
    linesU[0] = true;
    const QxNurbsSurface g = gatherSurfaceLines(tube, linesU, {});
    ASSERT_FALSE(g.isEmpty());
    // Collapsing the seam must move its start and end copies together; otherwise the surface would
    // come apart there.
    EXPECT_TRUE(g.isClosed(1));
    // The seam line collapses to the average of its control points.
    double u0 = 0;
    double u1 = 0;
    ASSERT_TRUE(g.getParameterRange(u0, u1, 1));
    Qx3DPoint low;
    Qx3DPoint high;
    // Both points lie on the seam, at the two ends of direction 2. They were on opposite rims of
    // the tube before, so they coincide only if the whole line has shrunk to a point.
    ASSERT_TRUE(g.getPosition3D(u0, 0, low));
    ASSERT_TRUE(g.getPosition3D(u0, 1, high));
    net::expectNear(low, high);
}
