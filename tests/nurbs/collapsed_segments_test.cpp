/*
 * Pieces whose control points all coincide are taken out of a curve, and the knots after them move
 * down by the length of the lost interval. The curve is changed in place, so the tests keep a copy
 * and compare positions at shifted parameters. Open and closed curves are covered, along with the
 * refusals, which must leave the curve as it was.
 */
#include "nurbs/QxCollapsedSegments.h"
#include "nurbs/QxNurbsCurve.h"

#include "knot_test_shapes.h"

#include <gtest/gtest.h>

#include <vector>

using namespace knot_test;

namespace {

using Knots = std::vector<double>;

// Three cubic Bezier pieces on [0, 1], [1, 2], [2, 3]; the middle one's four
// points can be made to coincide.
QxNurbsCurve threePieces(bool collapseMiddle, bool collapseFirst = false) {
    // Neighbouring pieces share an end point: the first uses points 0 to 3, the middle 3 to 6 and
    // the last 6 to 9.
    std::vector<Qx4DPoint> p = {
        weighted(0, 0, 0, 1),   weighted(1, 1, 0, 2), weighted(2, 1, 0, 1), weighted(3, 0, 0, 1),
        weighted(3.5, 1, 0, 1), weighted(4, 1, 0, 1), weighted(5, 0, 0, 1), weighted(6, 1, 1, 1),
        weighted(7, 1, 0, 0.5), weighted(8, 0, 0, 1)};
    if (collapseMiddle) {
        // Point 6 also starts the last piece, so that piece changes shape here and the curve stays
        // connected.
        p[4] = p[5] = p[6] = p[3];
    }
    if (collapseFirst) {
        // Point 3 is kept and the others move onto it, so the middle piece is unaffected.
        p[0] = p[1] = p[2] = p[3];
    }
    return QxNurbsCurve({0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3}, 3, p, false);
}

// One joint of three knots and three points go: 10 - 3 = 7 points, and 7 + 3 + 1 = 11 knots.
TEST(CollapsedSegments, TakesOutTheCollapsedMiddlePiece) {
    const QxNurbsCurve before = threePieces(true);
    QxNurbsCurve c = before;
    ASSERT_TRUE(removeCollapsedSegments(c));
    EXPECT_EQ(c.getKnotVector(), (Knots{0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2}));
    ASSERT_EQ(c.getControlPointCount(), 7u);
    // The first piece is unchanged; the last one moves down by one.
    for (int i = 0; i <= 10; ++i) {
        const double t = i / 10.0;
        EXPECT_LT(distance(position(c, t), position(before, t)), 1e-12);
        EXPECT_LT(distance(position(c, 1 + t), position(before, 2 + t)), 1e-12);
    }
}

// A joint needs a knot repeated as often as the degree. The single-point cubic would keep 4 - 3 =
// 1 point where 4 are needed, so it is refused, and its expected knots are simply the input.
TEST(CollapsedSegments, OpenCurveCases) {
    struct Case {
        const char* name;
        QxNurbsCurve curve;
        bool result;
        Knots knots;
    } cases[] = {
        {"nothing collapsed is re-initialised as it is",
         threePieces(false),
         true,
         {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3}},
        {"collapsed first piece",
         threePieces(false, true),
         true,
         {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2}},
        {"single knots are no joints", openCubic(), true, {0, 0, 0, 0, 1, 2, 3, 3, 3, 3}},
        {"too few points would remain",
         QxNurbsCurve({0, 0, 0, 0, 1, 1, 1, 1}, 3, std::vector<Qx4DPoint>(4, weighted(1, 1, 1, 1)),
                      false),
         false,
         {0, 0, 0, 0, 1, 1, 1, 1}},
        {"degree one is always refused",
         QxNurbsCurve({0, 0, 1, 2, 2}, 1,
                      {weighted(0, 0, 0, 1), weighted(1, 0, 0, 1), weighted(1, 1, 0, 1)}, false),
         false,
         {0, 0, 1, 2, 2}},
    };
    for (Case& c : cases) {
        // Counted before the call, since the call works on the curve itself.
        const std::size_t points = c.curve.getControlPointCount();
        EXPECT_EQ(removeCollapsedSegments(c.curve), c.result) << c.name;
        EXPECT_EQ(c.curve.getKnotVector(), c.knots) << c.name;
        if (!c.result) {
            EXPECT_EQ(c.curve.getControlPointCount(), points) << c.name;
        }
    }
    QxNurbsCurve empty;
    EXPECT_FALSE(removeCollapsedSegments(empty));
}

TEST(CollapsedSegments, ClosedCurveLosesThePieceAndItsInterval) {
    // Closed cubic of four Bezier pieces on [0, 1], [1, 1.5], [1.5, 3], [3, 4]
    // (joints of multiplicity 3, the range start at knot index p); the piece
    // [1, 1.5] runs over points 5 ... 8, which coincide.
    std::vector<Qx4DPoint> p;
    for (int i = 0; i < 12; ++i) {
        p.push_back(weighted(std::cos(i * 0.5), std::sin(i * 0.5), 0.1 * i, 1.0 + 0.1 * i));
    }
    p[6] = p[7] = p[8] = p[5];
    // 12 points of degree 3 give 12 + 2 * 3 + 1 = 19 knots, and the outer ones repeat inner ones
    // shifted by the period 4: 3 - 4 = -1 and 1 + 4 = 5.
    const Knots knots = {-1, -1, -1, 0, 0, 0, 1, 1, 1, 1.5, 1.5, 1.5, 3, 3, 3, 4, 4, 4, 5};
    const QxNurbsCurve before(knots, 3, p, true);
    ASSERT_FALSE(before.isEmpty());
    QxNurbsCurve c = before;
    ASSERT_TRUE(removeCollapsedSegments(c));
    ASSERT_TRUE(c.isClosed());
    EXPECT_EQ(c.getControlPointCount(), 9u);
    // The period shrinks to 3.5 and the outer knots follow it: 2.5 - 3.5 = -1 and 1 + 3.5 = 4.5.
    EXPECT_EQ(c.getKnotVector(),
              (Knots{-1, -1, -1, 0, 0, 0, 1, 1, 1, 2.5, 2.5, 2.5, 3.5, 3.5, 3.5, 4.5}));
    // The first piece stays in place, the later ones move down by 0.5.
    for (int i = 0; i <= 10; ++i) {
        const double t = i / 10.0;
        EXPECT_LT(distance(position(c, t), position(before, t)), 1e-12) << t;
        // s runs up to 2.5, which reaches the new range end 3.5 and the old one 4.
        const double s = 2.5 * i / 10.0;
        EXPECT_LT(distance(position(c, 1 + s), position(before, 1.5 + s)), 1e-12) << s;
    }

    // Nothing collapsed: the same curve again.
    QxNurbsCurve plain = closedCurve(7, 3);
    const QxNurbsCurve plainBefore = plain;
    ASSERT_TRUE(removeCollapsedSegments(plain));
    EXPECT_EQ(plain.getKnotVector(), plainBefore.getKnotVector());
    expectSameCurve(plainBefore, plain, 1e-12);
}

} // namespace
