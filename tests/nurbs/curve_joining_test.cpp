/*
 * Checks that joinCurves and joinPlanarCurves turn a chain of open curves into one curve whose
 * pieces keep their shape. The tests build Bezier pieces, join them, then compare knots exactly
 * and positions at matching parameters. Pieces of lower degree have to be raised, joints have to
 * agree within a small tolerance, and a refused chain must leave the output curve as it was.
 * Control points are homogeneous, (x*w, y*w, z*w, w) in space and (x*w, y*w, w) in the plane, so a
 * weight other than 1 scales the stored coordinates.
 */
#include "nurbs/QxBSplineCurve.h"
#include "nurbs/QxCurveJoining.h"
#include "nurbs/QxNurbsCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The point count fixes the degree: n points give degree n - 1 and n knots at each end, so four
// points on [0, 1] give {0, 0, 0, 0, 1, 1, 1, 1}. The count is read before the points are moved
// out.
QxNurbsCurve bezier(std::vector<Qx4DPoint> points, double start = 0.0, double end = 1.0) {
    const int p = static_cast<int>(points.size()) - 1;
    std::vector<double> knots(p + 1, start);
    knots.insert(knots.end(), p + 1, end);
    return QxNurbsCurve(knots, p, std::move(points), false);
}

// The first piece ends where the second starts.
const std::vector<Qx4DPoint> firstCubic{{0, 0, 0, 1}, {1, 1, 0, 1}, {2, 1, 0, 1}, {3, 0, 0, 1}};
// {4, -2, 2, 2} is the position (2, -1, 1) with weight 2. It makes this piece rational, so a join
// that dropped or rescaled weights would change the shape.
const std::vector<Qx4DPoint> secondCubic{{3, 0, 0, 1}, {4, -2, 2, 2}, {5, 1, 0, 1}, {6, 0, 1, 1}};

// Positions of piece k at its own parameter must equal the joined curve's at
// the mapped parameter.
void expectSameShape(const QxNurbsCurve& piece, const QxNurbsCurve& joined, double from, double to,
                     const std::string& what) {
    // The piece's range is read from the curve, so pieces need not start at 0. With a piece on [2,
    // 5] mapped to 2..5, i = 5 compares both curves at 3.5. Both ends are sampled, so the joint is
    // tested from either side.
    double a = 0.0, b = 0.0;
    ASSERT_TRUE(piece.getParameterRange(a, b));
    for (int i = 0; i <= 10; ++i) {
        const double f = i / 10.0;
        Qx3DPoint p, q;
        ASSERT_TRUE(piece.getPosition3D(a + (b - a) * f, p));
        ASSERT_TRUE(joined.getPosition3D(from + (to - from) * f, q));
        EXPECT_NEAR(p.x, q.x, 1e-9) << what << " at " << f;
        EXPECT_NEAR(p.y, q.y, 1e-9) << what << " at " << f;
        EXPECT_NEAR(p.z, q.z, 1e-9) << what << " at " << f;
    }
}

TEST(QxCurveJoining, TwoCubicBeziersMeetAtATripleKnot) {
    const QxNurbsCurve a = bezier(firstCubic);
    const QxNurbsCurve b = bezier(secondCubic);
    QxNurbsCurve joined;
    ASSERT_TRUE(joinCurves({a, b}, joined, true));
    EXPECT_EQ(joined.getDegree(), 3);
    EXPECT_FALSE(joined.isClosed());
    // The joint point is stored once, so 4 + 4 - 1 = 7 control points need 7 + 3 + 1 = 11 knots.
    // The joint knot appears three times, as often as the degree, which lets the direction change
    // there. Two pieces of length 1 each get half of [0, 1].
    EXPECT_EQ(joined.getKnotVector(), (std::vector<double>{0, 0, 0, 0, 0.5, 0.5, 0.5, 1, 1, 1, 1}));
    ASSERT_EQ(joined.getControlPointCount(), 7u);
    expectSameShape(a, joined, 0.0, 0.5, "first");
    expectSameShape(b, joined, 0.5, 1.0, "second");
}

TEST(QxCurveJoining, WithoutNormalisationEachPieceKeepsItsParameterLength) {
    const QxNurbsCurve a = bezier(firstCubic, 2.0, 5.0);
    const QxNurbsCurve b = bezier(secondCubic, 0.0, 1.0);
    QxNurbsCurve joined;
    ASSERT_TRUE(joinCurves({a, b}, joined, false));
    // The first piece keeps [2, 5]; the second is moved from [0, 1] to [5, 6] and keeps its length
    // 1.
    EXPECT_EQ(joined.getKnotVector(), (std::vector<double>{2, 2, 2, 2, 5, 5, 5, 6, 6, 6, 6}));
    expectSameShape(a, joined, 2.0, 5.0, "first");
    expectSameShape(b, joined, 5.0, 6.0, "second");

    // A single piece: unchanged, or its knots mapped to [0, 1].
    const QxNurbsCurve single(
        {1, 1, 1, 1, 2, 4, 4, 4, 4}, 3,
        {{0, 0, 0, 1}, {1, 1, 0, 1}, {2, 1, 0, 1}, {3, 0, 0, 1}, {4, 1, 1, 1}}, false);
    ASSERT_TRUE(joinCurves({single}, joined, false));
    EXPECT_EQ(joined.getKnotVector(), single.getKnotVector());
    ASSERT_TRUE(joinCurves({single}, joined, true));
    // The inner knot 2 of the range [1, 4] maps to (2 - 1) / (4 - 1) = 1/3.
    EXPECT_EQ(joined.getKnotVector(), (std::vector<double>{0, 0, 0, 0, 1.0 / 3, 1, 1, 1, 1}));
    expectSameShape(single, joined, 0.0, 1.0, "single");
}

TEST(QxCurveJoining, LowerDegreePiecesAreRaisedFirst) {
    // Ends at the origin, where firstCubic starts. Raised to degree 3 it has four control points,
    // so the joined knots are those of two cubics.
    const QxNurbsCurve quadratic = bezier({{-2, 0, 0, 1}, {-1, 3, 0, 1}, {0, 0, 0, 1}});
    const QxNurbsCurve cubic = bezier(firstCubic);
    QxNurbsCurve joined;
    ASSERT_TRUE(joinCurves({quadratic, cubic}, joined, true));
    EXPECT_EQ(joined.getDegree(), 3);
    EXPECT_EQ(joined.getKnotVector(), (std::vector<double>{0, 0, 0, 0, 0.5, 0.5, 0.5, 1, 1, 1, 1}));
    expectSameShape(quadratic, joined, 0.0, 0.5, "quadratic");
    expectSameShape(cubic, joined, 0.5, 1.0, "cubic");
}

TEST(QxCurveJoining, RefusedChainsLeaveTheResultUntouched) {
    // Moves only the first control point. Its weight is 1, so dx is also the real gap at the
    // joint.
    auto shifted = [](double dx) {
        std::vector<Qx4DPoint> p = secondCubic;
        p[0].x += dx;
        return bezier(p);
    };
    // Eleven knots fit four points of a closed cubic (4 + 2 * 3 + 1), so the piece is not empty
    // and its refusal is due to being closed.
    const QxNurbsCurve closed({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 3,
                              {{0, 0, 0, 1}, {1, 0, 0, 1}, {1, 1, 0, 1}, {0, 1, 0, 1}}, true);
    struct Case {
        std::string name;
        std::vector<QxNurbsCurve> chain;
        bool accepted;
    };
    const std::vector<Case> cases{
        {"empty chain", {}, false},
        {"joint 1e-4 apart", {bezier(firstCubic), shifted(1e-4)}, false},
        {"joint 1e-5 apart", {bezier(firstCubic), shifted(1e-5)}, true},
        {"closed piece", {closed}, false},
        {"empty piece", {bezier(firstCubic), QxNurbsCurve()}, false},
    };
    for (const Case& c : cases) {
        // A recognisable line of degree 1 starting at x = 9, rebuilt for each case so that any
        // write by a refused join shows.
        QxNurbsCurve result = bezier({{9, 9, 9, 1}, {8, 8, 8, 1}});
        EXPECT_EQ(joinCurves(c.chain, result, true), c.accepted) << c.name;
        if (!c.accepted) {
            EXPECT_EQ(result.getDegree(), 1) << c.name;
            EXPECT_EQ(result.getControlPoints()[0].x, 9.0) << c.name;
        }
    }
}

// The third component is the weight. The constructor takes the points before the degree, the
// reverse of QxNurbsCurve.
QxBSplineCurve planarBezier(std::vector<Qx3DVector> points) {
    const int p = static_cast<int>(points.size()) - 1;
    std::vector<double> knots(p + 1, 0.0);
    knots.insert(knots.end(), p + 1, 1.0);
    return QxBSplineCurve(knots, std::move(points), p, false);
}

TEST(QxCurveJoining, PlanarChainsAreNormalisedAndRaised) {
    const QxBSplineCurve quadratic = planarBezier({{0, 0, 1}, {2, 4, 2}, {2, 0, 1}});
    const QxBSplineCurve cubic = planarBezier({{2, 0, 1}, {3, 1, 1}, {4, -1, 1}, {5, 0, 1}});
    QxBSplineCurve joined;
    ASSERT_TRUE(joinPlanarCurves({quadratic, cubic}, joined));
    EXPECT_EQ(joined.getDegree(), 3);
    EXPECT_FALSE(joined.isClosed());
    EXPECT_EQ(joined.getKnotVector(), (std::vector<double>{0, 0, 0, 0, 0.5, 0.5, 0.5, 1, 1, 1, 1}));
    for (int i = 0; i <= 10; ++i) {
        const double f = i / 10.0;
        Qx2DVector p, q;
        ASSERT_TRUE(quadratic.getPosition2D(f, p));
        // Each piece fills half of the joined range: f = 0.4 is at 0.2 for the quadratic and at
        // 0.7 for the cubic.
        ASSERT_TRUE(joined.getPosition2D(0.5 * f, q));
        EXPECT_NEAR(p.x, q.x, 1e-9);
        EXPECT_NEAR(p.y, q.y, 1e-9);
        ASSERT_TRUE(cubic.getPosition2D(f, p));
        ASSERT_TRUE(joined.getPosition2D(0.5 + 0.5 * f, q));
        EXPECT_NEAR(p.x, q.x, 1e-9);
        EXPECT_NEAR(p.y, q.y, 1e-9);
    }

    // Joints compare the homogeneous points, weight included.
    const QxBSplineCurve heavier = planarBezier({{4, 0, 2}, {3, 1, 1}, {4, -1, 1}, {5, 0, 1}});
    // Shared by the three refused joins below; its degree is checked after them and before the
    // accepted join, which may overwrite it.
    QxBSplineCurve untouched = planarBezier({{9, 9, 1}, {8, 8, 1}});
    EXPECT_FALSE(joinPlanarCurves({quadratic, heavier}, untouched));
    EXPECT_FALSE(joinPlanarCurves({}, untouched));
    const QxBSplineCurve apart = planarBezier({{2, 1e-4, 1}, {3, 1, 1}, {4, -1, 1}, {5, 0, 1}});
    EXPECT_FALSE(joinPlanarCurves({quadratic, apart}, untouched));
    EXPECT_EQ(untouched.getDegree(), 1);
    const QxBSplineCurve close = planarBezier({{2, 1e-5, 1}, {3, 1, 1}, {4, -1, 1}, {5, 0, 1}});
    EXPECT_TRUE(joinPlanarCurves({quadratic, close}, untouched));
}

} // namespace
