/*
 * Checks that the box computed for a knot span, or for a pair of spans, encloses the points
 * evaluated inside it, and that the overlap and control-point helpers hold at their limits. The
 * first test builds rational data, takes a box from the curve or surface, evaluates points across
 * the same span and hands both to contains(). The second needs no curve: it fills boxes point by
 * point and calls the helpers directly.
 */
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"
#include "nurbs/QxSpanBoxes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The faces count as inside, with 1e-12 of slack for rounding.
bool contains(const QxSpanBox& box, const Qx3DPoint& p) {
    const double c[3] = {p.x, p.y, p.z};
    for (int k = 0; k < 3; ++k) {
        if (c[k] < box.min[k] - 1e-12 || c[k] > box.max[k] + 1e-12) {
            return false;
        }
    }
    return true;
}

// Rational data with uneven weights: open and closed curves, and a surface.
TEST(SpanBoxes, EverySpanAndPatchLiesInItsBox) {
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "closed curve" : "open curve");
        std::vector<Qx4DPoint> points;
        for (int i = 0; i < 7; ++i) {
            // The squared sine keeps the weight between 1 and 1.8. Positive weights are what holds
            // a rational span inside the hull of its control points.
            const double w = 1.0 + 0.8 * std::sin(1.7 * i) * std::sin(1.7 * i);
            points.emplace_back(i * w, std::cos(2.1 * i) * w, std::sin(1.3 * i) * w, w);
        }
        std::vector<double> knots;
        const int knotCount = closed ? 7 + 2 * 3 + 1 : 7 + 3 + 1;
        for (int k = 0; k < knotCount; ++k) {
            // The open case pins indices 0 to 3 at 3 and 7 to 10 at 7, which gives four equal
            // knots at each end. The sine makes the spacing uneven but cannot reverse the order,
            // since its slope stays within 0.3.
            const int clamped = closed ? k : std::clamp(k, 3, 7);
            knots.push_back(clamped + 0.3 * std::sin(static_cast<double>(clamped)));
        }
        const QxNurbsCurve curve(knots, 3, points, closed);
        ASSERT_FALSE(curve.isEmpty());
        const std::vector<double>& u = curve.getKnotVector();
        const int last = static_cast<int>(u.size()) - 3 - 2;
        for (int s = 3; s <= last; ++s) {
            const QxSpanBox box = curveSpanBox(curve, s);
            ASSERT_FALSE(box.empty);
            for (int k = 0; k <= 50; ++k) {
                Qx3DPoint p;
                ASSERT_TRUE(curve.getPosition3D(u[s] + (u[s + 1] - u[s]) * k / 50.0, p));
                EXPECT_TRUE(contains(box, p)) << "span " << s << " sample " << k;
            }
        }
    }

    std::vector<Qx4DPoint> grid;
    for (int j = 0; j < 5; ++j) {
        for (int i = 0; i < 6; ++i) {
            const double w = 0.4 + std::fabs(std::cos(i + 2.0 * j));
            grid.emplace_back(i * w, j * w, std::sin(i * j * 0.7) * w, w);
        }
    }
    const std::vector<double> knotsU{0, 0, 0, 0, 0.4, 0.7, 1, 1, 1, 1};
    const std::vector<double> knotsV{0, 0, 0, 0.5, 1, 1, 1, 1};
    const QxNurbsSurface surface(knotsU, knotsV, 6, 5, grid, 3, 2, false, false);
    ASSERT_FALSE(surface.isEmpty());
    for (int su = 3; su <= 5; ++su) {
        for (int sv = 2; sv <= 3; ++sv) {
            const QxSpanBox box = surfacePatchBox(surface, su, sv);
            for (int a = 0; a <= 10; ++a) {
                for (int b = 0; b <= 10; ++b) {
                    const double uu = knotsU[su] + (knotsU[su + 1] - knotsU[su]) * a / 10.0;
                    const double vv = knotsV[sv] + (knotsV[sv + 1] - knotsV[sv]) * b / 10.0;
                    Qx3DPoint p;
                    ASSERT_TRUE(surface.getPosition3D(uu, vv, p));
                    EXPECT_TRUE(contains(box, p)) << "patch " << su << ", " << sv;
                }
            }
        }
    }
}

TEST(SpanBoxes, OverlapGrowsByTheMarginAndWeightsAreChecked) {
    QxSpanBox a;
    QxSpanBox b;
    EXPECT_FALSE(a.overlaps(b, 1.0)); // empty boxes never overlap
    a.add(0, 0, 0);
    a.add(1, 1, 1);
    b.add(1.5, 0.5, 0.5);
    // The gap along x is 0.5, from 1 to 1.5. A margin of 0.25 closes it and 0.2 does not, so the
    // margin counts for both boxes, and touching is an overlap.
    EXPECT_FALSE(a.overlaps(b, 0.2));
    EXPECT_TRUE(a.overlaps(b, 0.25));
    EXPECT_TRUE(b.overlaps(a, 0.25));
    b.add(0.5, 0.5, 0.5);
    EXPECT_TRUE(a.overlaps(b, 0.0));

    EXPECT_TRUE(allWeightsPositive({{1, 2, 3, 1}, {2, 2, 2, 0.5}}));
    EXPECT_FALSE(allWeightsPositive({{1, 2, 3, 1}, {0, 0, 0, 0}}));
    EXPECT_FALSE(allWeightsPositive({{1, 2, 3, -1}}));
    // Coordinates are divided by the weight first: -8 / 2 and 2 / 0.5 both have magnitude 4, while
    // the undivided maximum would be 8.
    EXPECT_EQ(largestCoordinate({{1, -8, 3, 2}, {2, 2, 2, 0.5}}), 4.0);
}

} // namespace
