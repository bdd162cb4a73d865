// Straightening the spans between selected neighbouring separators of curves
// and of one surface direction.

#include "nurbs/QxSpanFlattening.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// An open cubic over knots 0,0,0,0,1,2,3,3,3,3 zig-zagging in the plane.
QxNurbsCurve flatteningZigZag(double weightOfThird = 1.0) {
    std::vector<Qx4DPoint> points;
    for (int i = 0; i < 6; ++i) {
        // The weight also multiplies the coordinates, so control point 3 stays at (3, 2) for any
        // positive weight, and only its pull on the curve changes.
        const double w = i == 3 ? weightOfThird : 1.0;
        points.emplace_back(i * w, (i % 2 == 0 ? 0.0 : 2.0) * w, 0.0, w);
    }
    return QxNurbsCurve({0, 0, 0, 0, 1, 2, 3, 3, 3, 3}, 3, points, false);
}

// EXPECT is used because ASSERT cannot return from a function that yields a value. After a failed
// evaluation the caller goes on with whatever p then holds.
Qx3DPoint flatteningAt(const QxNurbsCurve& curve, double t) {
    Qx3DPoint p;
    EXPECT_TRUE(curve.getPosition3D(t, p));
    return p;
}

// Distance of p from the line through a and b.
double flatteningOffLine(const Qx3DPoint& p, const Qx3DPoint& a, const Qx3DPoint& b) {
    // The second factor has length one, so the product's length is |p - a| times the sine of the
    // angle between them. The points a and b must differ, or there is no direction to normalise.
    return Qx3DPoint::cross(p - a, (b - a).normalized()).length();
}

Qx4DPoint flatteningPoint(const QxNurbsCurve& curve, unsigned i) {
    Qx4DPoint p;
    EXPECT_TRUE(curve.getControlPoint(p, i));
    return p;
}

} // namespace

TEST(SpanFlatteningTest, AdjacentSelectedSeparatorsAreFound) {
    struct Case {
        std::vector<bool> selected;
        bool closed;
        bool expected;
    };
    // Rows three and four hold the same selection: the first and last separators are neighbours
    // only where the curve closes. One selected separator or an empty list gives no pair.
    const Case cases[] = {
        {{false, true, true, false}, false, true},
        {{true, false, true, false}, false, false},
        {{true, false, false, true}, false, false},
        {{true, false, false, true}, true, true},
        {{false, true}, false, false},
        {{}, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hasAdjacentSelectedSeparators(c.selected, static_cast<int>(c.selected.size()),
                                                c.closed),
                  c.expected);
}

TEST(SpanFlatteningTest, TheSpanBetweenTwoInnerSeparatorsBecomesStraight) {
    const QxNurbsCurve curve = flatteningZigZag();
    const QxNurbsCurve flat = flattenCurveSpans(curve, {false, true, true, false});
    // Knots 1 and 2 rise from single to triple, which is the degree, so the curve passes through a
    // control point at each. Four insertions take 6 points to 10, and the corners sit at indices 3
    // and 6.
    EXPECT_EQ(flat.getKnotVector(),
              (std::vector<double>{0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3}));
    ASSERT_EQ(flat.getControlPointCount(), 10u);
    const Qx3DPoint p3 = flatteningPoint(flat, 3).to3DPoint();
    const Qx3DPoint p6 = flatteningPoint(flat, 6).to3DPoint();
    // Inner points at one and two thirds of the chord make the cubic segment run straight from
    // corner to corner.
    EXPECT_TRUE(flatteningPoint(flat, 4).to3DPoint() == p3 + (p6 - p3) * (1.0 / 3.0));
    EXPECT_TRUE(flatteningPoint(flat, 5).to3DPoint() == p3 + (p6 - p3) * (2.0 / 3.0));
    for (const double t : {1.25, 1.5, 1.75})
        EXPECT_LT(flatteningOffLine(flatteningAt(flat, t), flatteningAt(flat, 1), flatteningAt(flat, 2)),
                  1e-9)
            << t;
    // The spans before and after keep their shape.
    for (const double t : {0.3, 0.7, 2.4, 2.9})
        EXPECT_TRUE(flatteningAt(flat, t) == flatteningAt(curve, t)) << t;
}

TEST(SpanFlatteningTest, EndSeparatorsMakeTheFirstOrTheLastSpanStraight) {
    const QxNurbsCurve curve = flatteningZigZag();
    struct Case {
        std::vector<bool> selected;
        double from;
        double to;
        double kept;
    };
    // Separators 0 to 3 lie at parameters 0 to 3. Each kept parameter lies outside the
    // straightened span, where the shape must not change.
    const Case cases[] = {{{true, true, false, false}, 0.0, 1.0, 2.5},
                          {{false, false, true, true}, 2.0, 3.0, 0.5}};
    for (const Case& c : cases) {
        const QxNurbsCurve flat = flattenCurveSpans(curve, c.selected);
        for (const double f : {0.25, 0.5, 0.75}) {
            const double t = c.from + f * (c.to - c.from);
            EXPECT_LT(flatteningOffLine(flatteningAt(flat, t), flatteningAt(flat, c.from),
                                        flatteningAt(flat, c.to)),
                      1e-9)
                << t;
        }
        EXPECT_TRUE(flatteningAt(flat, c.kept) == flatteningAt(curve, c.kept));
    }
    // Separators 2 and 3: the last corner is the last control point.
    const QxNurbsCurve last = flattenCurveSpans(curve, {false, false, true, true});
    // Only knot 2 needs two more copies, as the end knot 3 is already there four times: 6 + 2
    // gives 8 points, and the corners are 4 and 7.
    EXPECT_EQ(flattenedCornerIndices(last.getKnotVector(), 3, false,
                                     static_cast<int>(last.getControlPointCount()), {2.0, 3.0}),
              (std::vector<int>{4, 7}));
    EXPECT_EQ(last.getControlPointCount(), 8u);
}

TEST(SpanFlatteningTest, WeightsAreInterpolatedBetweenTheCorners) {
    const QxNurbsCurve flat = flattenCurveSpans(flatteningZigZag(2.0), {false, true, true, false});
    const double first = flatteningPoint(flat, 3).w;
    const double last = flatteningPoint(flat, 6).w;
    // With equal corner weights the two checks below would also hold for a plain copy of one
    // corner's weight. Knot insertion on the homogeneous points gives 7/6 at knot 1 and 19/12 at
    // knot 2, which is 5/12 apart.
    ASSERT_GT(std::fabs(first - last), 0.1) << "the corners carry different weights";
    EXPECT_NEAR(flatteningPoint(flat, 4).w, (2 * first + last) / 3, 1e-12);
    EXPECT_NEAR(flatteningPoint(flat, 5).w, (first + 2 * last) / 3, 1e-12);
}

TEST(SpanFlatteningTest, ADegreeOneCurveIsAlreadyStraight) {
    const QxNurbsCurve line({0, 0, 1, 2, 2}, 1,
                            {{0, 0, 0, 1}, {1, 3, 0, 1}, {2, 0, 0, 1}}, false);
    const QxNurbsCurve flat = flattenCurveSpans(line, {true, true, true});
    // In degree 1 a single interior knot already has full multiplicity, so no knot is inserted and
    // the result must equal the input exactly.
    EXPECT_EQ(flat.getKnotVector(), line.getKnotVector());
    EXPECT_EQ(flat.getControlPoints(), line.getControlPoints());
}

TEST(SpanFlatteningTest, OnlyTheSurfaceStripBetweenTheSeparatorsBecomesLinear) {
    // Cubic in u over 0,0,0,0,1,2,3,3,3,3, linear in v (two rows).
    std::vector<Qx4DPoint> grid;
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 6; ++i)
            grid.emplace_back(i, j * 4.0, (i % 2 == 0 ? 0.0 : 2.0) + j, 1.0);
    const QxNurbsSurface surface({0, 0, 0, 0, 1, 2, 3, 3, 3, 3}, {0, 0, 1, 1}, 6, 2, grid, 3, 1,
                                 false, false);
    ASSERT_FALSE(surface.isEmpty());
    QxNurbsSurface working = surface;
    // Only working changes; surface stays as the reference for the comparisons below. Direction 1
    // is u. The second call has no separator selected and must leave the v knots alone.
    flattenSurfaceSpans(working, surface, 1, {false, true, true, false});
    flattenSurfaceSpans(working, surface, 2, {false, false});
    EXPECT_EQ(working.getKnotVector(2), surface.getKnotVector(2));
    ASSERT_EQ(working.getControlPointCount(1), 10);
    for (const double v : {0.0, 0.5, 1.0}) {
        Qx3DPoint a, b, m;
        ASSERT_TRUE(working.getPosition3D(1.0, v, a));
        ASSERT_TRUE(working.getPosition3D(2.0, v, b));
        ASSERT_TRUE(working.getPosition3D(1.5, v, m));
        EXPECT_LT(flatteningOffLine(m, a, b), 1e-9) << v;
        Qx3DPoint before, after;
        ASSERT_TRUE(surface.getPosition3D(0.5, v, before));
        ASSERT_TRUE(working.getPosition3D(0.5, v, after));
        EXPECT_TRUE(before == after) << v;
    }
}
