/*
 * Checks knot removal on spatial and planar curves mostly by inserting a knot, removing it again
 * and comparing the result with a copy made beforehand. Both steps change the curve in place, and
 * the removal count goes by reference: it carries the request in and the number of copies taken
 * out. Further tests ask for the error a removal would cause without performing it, and compare a
 * single basis function with the values of a whole span. Closed curves are compared by periodic
 * parameter and knot layout instead of point by point, since their seam may move.
 */
#include "geometry/QxBSplineBasis.h"
#include "nurbs/QxBSplineCurve.h"
#include "nurbs/QxKnotInsertion.h"
#include "nurbs/QxKnotRemoval.h"
#include "nurbs/QxNurbsCurve.h"

#include "knot_test_shapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace knot_test;

namespace {

// Compares homogeneous coordinates, weight included, so it is stricter than a shape comparison:
// the same curve with all its weights doubled would fail. The size assertion returns from this
// helper only, not from the calling test, and keeps the loop from indexing past b.
void expectSamePoints(const std::vector<Qx4DPoint>& a, const std::vector<Qx4DPoint>& b,
                      double tol = 1e-9) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_NEAR(a[i].x, b[i].x, tol) << i;
        EXPECT_NEAR(a[i].y, b[i].y, tol) << i;
        EXPECT_NEAR(a[i].z, b[i].z, tol) << i;
        EXPECT_NEAR(a[i].w, b[i].w, tol) << i;
    }
}

// Multiplicity never exceeds the degree in these cases: 2.0 goes from one copy to three in a
// cubic, and 0.7 from none to three. The closed cubic of 6 points has knots 0 to 12 and the range
// [3, 9], so 5.5 lies inside it.
TEST(KnotRemoval, UndoesAnInsertion) {
    struct Case {
        const char* name;
        QxNurbsCurve curve;
        double u;
        int times;
    } cases[] = {
        {"open, simple knot", openCubic(), 1.5, 1},
        {"open, at a knot twice", openCubic(), 2.0, 2},
        {"open, three copies", openCubic(), 0.7, 3},
        {"closed cubic", closedCurve(6, 3), 5.5, 1},
        {"closed cubic twice", closedCurve(7, 3), 6.25, 2},
        {"closed quadratic", closedCurve(5, 2), 4.5, 1},
    };
    for (Case& c : cases) {
        const QxNurbsCurve original = c.curve;
        ASSERT_TRUE(insertKnot(c.curve, c.u, c.times)) << c.name;
        // Only the inserted copies are requested back. For 2.0 that is two out of three, so the
        // copy that belongs to the curve has to survive.
        int count = c.times;
        ASSERT_TRUE(removeKnot(c.curve, c.u, count)) << c.name;
        EXPECT_EQ(count, c.times) << c.name;
        EXPECT_EQ(c.curve.isClosed(), original.isClosed()) << c.name;
        expectSameCurve(original, c.curve, 1e-9);
        if (!original.isClosed()) {
            expectSamePoints(c.curve.getControlPoints(), original.getControlPoints());
            // Exact equality leaves no room for recomputed knots, while the points, which come out
            // of arithmetic, get a tolerance.
            EXPECT_EQ(c.curve.getKnotVector(), original.getKnotVector()) << c.name;
        } else {
            // Still periodic: count + 2p + 1 knots starting at 0.
            const int p = c.curve.getDegree();
            EXPECT_EQ(c.curve.getKnotCount(), c.curve.getControlPointCount() + 2 * p + 1) << c.name;
            EXPECT_DOUBLE_EQ(c.curve.getKnotVector().front(), 0.0) << c.name;
            EXPECT_EQ(c.curve.getControlPointCount(), original.getControlPointCount()) << c.name;
        }
    }
}

// A request above the multiplicity is cut down, not refused. The insertion takes 6 points to 7,
// the two removals take them to 5, and 9 knots remain, which is 5 + 3 + 1.
TEST(KnotRemoval, ClampsTheCountToTheMultiplicity) {
    QxNurbsCurve c = openCubic();
    ASSERT_TRUE(insertKnot(c, 1.0, 1)); // knot 1 now has multiplicity 2
    const std::size_t points = c.getControlPointCount();
    int count = 3;
    ASSERT_TRUE(removeKnot(c, 1.0, count));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(c.getControlPointCount(), points - 2);
    EXPECT_EQ(c.getKnotVector(), (std::vector<double>{0, 0, 0, 0, 2, 3, 3, 3, 3}));
}

// Knot 1 belongs to the curve, so the shape changes when it goes. removeKnot takes no tolerance
// and still returns true; a caller who must keep the shape has to ask curveKnotRemovalError
// beforehand.
TEST(KnotRemoval, AShapeChangingRemovalStillSucceeds) {
    QxNurbsCurve c = openCubic();
    int count = 1;
    ASSERT_TRUE(removeKnot(c, 1.0, count));
    EXPECT_EQ(count, 1);
    EXPECT_EQ(c.getControlPointCount(), 5u);
    // Away from the knot's support the curve is untouched.
    const QxNurbsCurve original = openCubic();
    // A clamped curve starts and ends in its end control points, so these two checks show that the
    // removal left both in place.
    EXPECT_LT(distance(position(c, 3.0), position(original, 3.0)), 1e-12);
    EXPECT_LT(distance(position(c, 0.0), position(original, 0.0)), 1e-12);
}

TEST(KnotRemoval, RefusesWithoutChange) {
    struct Case {
        const char* name;
        double u;
        int count;
        int countAfter;
    } cases[] = {
        {"not a knot", 1.5, 1, 1},    {"range start", 0.0, 1, 1},
        {"range end", 3.0, 1, 1},     {"beyond the range", 4.0, 1, 1},
        {"nothing asked", 1.0, 0, 0}, {"negative request is clamped and refused", 2.0, -1, -1},
    };
    for (const Case& c : cases) {
        QxNurbsCurve curve = openCubic();
        int count = c.count;
        EXPECT_FALSE(removeKnot(curve, c.u, count)) << c.name;
        // A refused call leaves the count as it was passed, even -1, so the count tells how many
        // copies were removed only after a true return.
        EXPECT_EQ(count, c.countAfter) << c.name;
        EXPECT_EQ(curve.getKnotVector(), openCubic().getKnotVector()) << c.name;
        EXPECT_EQ(curve.getControlPointCount(), 6u) << c.name;
    }
    QxNurbsCurve empty;
    int count = 1;
    EXPECT_FALSE(removeKnot(empty, 0.5, count));
}

// Builds six homogeneous points (x w, y w, w), with the weight in z and values 1, 1.25 and 1.5 in
// turn. The closed form needs n + 2p + 1 = 13 knots and has the range [3, 9]; the open one needs n
// + p + 1 = 10.
QxBSplineCurve planarCubic(bool closed) {
    std::vector<Qx3DVector> points;
    const int n = 6;
    for (int i = 0; i < n; ++i) {
        const double w = 1.0 + 0.25 * (i % 3);
        const double a = 2 * M_PI * i / n;
        const double x = closed ? 2 * std::cos(a) : i;
        const double y = closed ? std::sin(a) : std::cos(1.7 * i);
        points.push_back({x * w, y * w, w});
    }
    std::vector<double> knots =
        closed ? uniformKnots(n + 7) : std::vector<double>{0, 0, 0, 0, 1, 2, 3, 3, 3, 3};
    return QxBSplineCurve(knots, points, 3, closed);
}

TEST(KnotRemoval, PlanarCurveUndoesAnInsertion) {
    for (bool closed : {false, true}) {
        const QxBSplineCurve original = planarCubic(closed);
        ASSERT_GT(original.getDegree(), 0);
        const double u = closed ? 5.25 : 1.75;
        QxBSplineCurve c = original;
        ASSERT_TRUE(insertBSplineKnot(c, u, 2));
        // Asking for one copy more than was inserted also covers the clamping of the count to 2.
        int count = 3;
        ASSERT_TRUE(removeBSplineKnot(c, u, count)) << closed;
        EXPECT_EQ(count, 2);
        EXPECT_EQ(c.getControlPointCount(), original.getControlPointCount());
        EXPECT_EQ(c.isClosed(), closed);
        expectSameCurve(original, c, 1e-9);
        if (closed) {
            EXPECT_EQ(c.getKnotCount(), c.getControlPointCount() + 7);
            EXPECT_DOUBLE_EQ(c.getKnotVector().front(), 0.0);
        }
    }
    // The three refusals run on the same curve, so the point count at the end shows that none of
    // them changed it.
    QxBSplineCurve c = planarCubic(false);
    int count = 1;
    EXPECT_FALSE(removeBSplineKnot(c, 0.5, count)); // not a knot
    EXPECT_FALSE(removeBSplineKnot(c, 0.0, count)); // end knot
    count = 0;
    EXPECT_FALSE(removeBSplineKnot(c, 1.0, count));
    EXPECT_EQ(c.getControlPointCount(), 6u);
}

// The error is measured on Cartesian points, which is exact for the
// non-rational curves the fitting builds.
QxNurbsCurve unitWeights(const QxNurbsCurve& c) {
    std::vector<Qx4DPoint> points;
    for (const Qx4DPoint& p : c.getControlPoints()) {
        const Qx3DPoint q = p.to3DPoint();
        points.emplace_back(q.x, q.y, q.z, 1.0);
    }
    return QxNurbsCurve(c.getKnotVector(), c.getDegree(), points, c.isClosed());
}

QxBSplineCurve unitWeights(const QxBSplineCurve& c) {
    std::vector<Qx3DVector> points;
    for (const Qx3DVector& p : c.getControlPoints()) {
        // Dividing by z projects the point, so the weights must not be zero. Setting them to one
        // changes a rational curve's shape, which does no harm here because the knot is inserted
        // afterwards.
        points.push_back({p.x / p.z, p.y / p.z, 1.0});
    }
    return QxBSplineCurve(c.getKnotVector(), points, c.getDegree(), c.isClosed());
}

TEST(KnotRemovalError, IsZeroForAnInsertedKnotAndPositiveForARealOne) {
    // Inserted knots sit at index 5 of the open cubic and inside the period of
    // the closed ones (whose error wraps around the seam).
    QxNurbsCurve open = unitWeights(openCubic());
    ASSERT_TRUE(insertKnot(open, 1.5, 1));
    QxNurbsCurve closed = unitWeights(closedCurve(6, 3));
    // The range is [3, 9], so 8.5 falls into its last span and the control points involved reach
    // across the seam.
    ASSERT_TRUE(insertKnot(closed, 8.5, 1));
    QxBSplineCurve planar = unitWeights(planarCubic(false));
    ASSERT_TRUE(insertBSplineKnot(planar, 1.5, 1));
    QxBSplineCurve planarClosed = unitWeights(planarCubic(true));
    ASSERT_TRUE(insertBSplineKnot(planarClosed, 8.5, 1));

    auto indexOf = [](const std::vector<double>& k, double u) {
        for (std::size_t i = 0; i < k.size(); ++i) {
            if (std::fabs(k[i] - u) < 1e-12) {
                return static_cast<int>(i);
            }
        }
        // curveKnotRemovalError refuses index -1, so a curve knot that is not found fails the
        // assertion instead of measuring some other knot.
        return -1;
    };
    double e = -1;
    ASSERT_TRUE(curveKnotRemovalError(indexOf(open.getKnotVector(), 1.5), open, e));
    EXPECT_LT(e, 1e-10);
    ASSERT_TRUE(curveKnotRemovalError(indexOf(closed.getKnotVector(), 8.5), closed, e));
    EXPECT_LT(e, 1e-10);
    ASSERT_TRUE(bsplineKnotRemovalError(indexOf(planar.getKnotVector(), 1.5), planar, e));
    EXPECT_LT(e, 1e-10);
    ASSERT_TRUE(
        bsplineKnotRemovalError(indexOf(planarClosed.getKnotVector(), 8.5), planarClosed, e));
    EXPECT_LT(e, 1e-10);

    // A knot that shapes the curve: the error is the gap the two-sided
    // elimination leaves, which is not small for this wavy polygon.
    ASSERT_TRUE(curveKnotRemovalError(4, openCubic(), e));
    EXPECT_GT(e, 0.1);
    ASSERT_TRUE(bsplineKnotRemovalError(4, planarCubic(false), e));
    EXPECT_GT(e, 0.1);
}

TEST(KnotRemovalError, RefusesIndicesOutsideTheInterior) {
    const QxNurbsCurve c = openCubic(); // 10 knots, p = 3: interior indices 4 and 5
    for (int r : {-1, 0, 3, 6, 9, 40}) {
        double e = 0;
        EXPECT_FALSE(curveKnotRemovalError(r, c, e)) << r;
        // Infinity on refusal means that a caller who looks for the smallest error, or compares
        // with a tolerance, will not pick a knot that cannot be removed.
        EXPECT_EQ(e, std::numeric_limits<double>::infinity()) << r;
    }
    double e = 0;
    EXPECT_TRUE(curveKnotRemovalError(5, c, e));
    EXPECT_FALSE(curveKnotRemovalError(4, QxNurbsCurve(), e));
    EXPECT_FALSE(bsplineKnotRemovalError(4, QxBSplineCurve(), e));
}

TEST(OneBasisFunction, AgreesWithTheSpanBasisAndIsZeroAtTheClampedEnds) {
    // Eleven knots and degree 3 give seven functions, indices 0 to 6. The simple knot 0.5 and the
    // double knot 1 cover both kinds of interior knot.
    const std::vector<double> U = {0, 0, 0, 0, 0.5, 1, 1, 2, 2, 2, 2};
    const int p = 3;
    for (double u : {0.1, 0.5, 0.75, 1.0, 1.3, 1.99}) {
        const int span = findKnotSpan(U, u, p);
        ASSERT_GE(span, p);
        double N[4];
        basisFunctions(N, u, span, U, p);
        double sum = 0;
        for (int j = 0; j <= p; ++j) {
            // The span rule takes the left span at a knot; compare inside spans.
            if (u != 0.5 && u != 1.0) {
                // N[j] belongs to function span - p + j. For u = 0.75 the span is 4, so N[0] to
                // N[3] are functions 1 to 4.
                EXPECT_NEAR(oneBasisFunction(U, p, span - p + j, u), N[j], 1e-12) << u;
            }
        }
        for (int i = 0; i + p + 1 < static_cast<int>(U.size()); ++i) {
            // Summing all seven functions needs no span, so this check also holds at the knots 0.5
            // and 1.0 that the comparison above leaves out.
            sum += oneBasisFunction(U, p, i, u);
        }
        EXPECT_NEAR(sum, 1.0, 1e-12) << u;
    }
    // The first and last functions give 0 at the clamped ends, where the clamped basis itself has
    // the value 1. The upper end has a tolerance, since 5e-6 before it still gives 0. Code that
    // needs the end values has to set them itself.
    EXPECT_EQ(oneBasisFunction(U, p, 0, 0.0), 0.0);
    EXPECT_EQ(oneBasisFunction(U, p, 6, 2.0), 0.0);
    EXPECT_EQ(oneBasisFunction(U, p, 6, 2.0 - 5e-6), 0.0);
    EXPECT_EQ(oneBasisFunction(U, p, -1, 0.5), 0.0);
    EXPECT_EQ(oneBasisFunction(U, p, 7, 1.5), 0.0); // index beyond the vector
    EXPECT_EQ(oneBasisFunction(U, p, 2, 1.5), 0.0); // support ends at 1
}

} // namespace
