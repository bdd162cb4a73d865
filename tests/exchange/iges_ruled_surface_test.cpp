// The ruled surface between two rails: a closed rail facing an open one is
// opened at its seam, so the surface runs along both rails.

#include "exchange/iges/QxIgesRuledSurface.h"

#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// A closed (periodic) cubic ring of `n` points about the z axis, weights not 1.
QxNurbsCurve igesRuledClosedRing(int n) {
    std::vector<Qx4DPoint> points;
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * std::numbers::pi * i / n;
        const double w = 1.0 + 0.25 * (i % 2);
        points.emplace_back(2.0 * std::cos(a) * w, 2.0 * std::sin(a) * w, 0.0, w);
    }
    std::vector<double> knots;
    for (int i = 0; i < n + 2 * 3 + 1; ++i)
        knots.push_back(0.5 * i);
    return QxNurbsCurve(std::move(knots), 3, std::move(points), true);
}

// A straight open rail of degree 1 from a to b.
QxNurbsCurve igesRuledLine(const Qx3DPoint& a, const Qx3DPoint& b) {
    return QxNurbsCurve({0.0, 0.0, 1.0, 1.0}, 1, {Qx4DPoint(a.x, a.y, a.z, 1.0),
                                                  Qx4DPoint(b.x, b.y, b.z, 1.0)},
                        false);
}

Qx3DPoint igesRuledAt(const QxNurbsCurve& c, double s) {
    double lo = 0, hi = 0;
    EXPECT_TRUE(c.getParameterRange(lo, hi));
    Qx3DPoint p;
    EXPECT_TRUE(c.getPosition3D(lo + (hi - lo) * s, p));
    return p;
}

TEST(IgesRuledSurface, ClosedRailFacingAnOpenOneIsOpenedAtItsSeam) {
    for (const bool closedFirst : {true, false}) {
        const QxNurbsCurve ring = igesRuledClosedRing(8);
        ASSERT_TRUE(ring.isClosed());
        const QxNurbsCurve line = igesRuledLine(Qx3DPoint(-1, 0, 5), Qx3DPoint(1, 0, 5));
        QxNurbsCurve first = closedFirst ? ring : line;
        QxNurbsCurve second = closedFirst ? line : ring;
        const auto surface = makeIgesRuledSurface(first, second, false);
        ASSERT_NE(surface, nullptr) << closedFirst;
        EXPECT_FALSE(surface->isClosed(1));
        EXPECT_EQ(surface->getDegree(1), 3);
        double u0 = 0, u1 = 0;
        ASSERT_TRUE(surface->getParameterRange(u0, u1, 1));
        EXPECT_DOUBLE_EQ(u0, 0.0);
        EXPECT_DOUBLE_EQ(u1, 1.0);
        // Each row follows its rail over the whole range, the ring from its seam.
        const double ringRow = closedFirst ? 0.0 : 1.0;
        for (int k = 0; k <= 20; ++k) {
            const double s = k / 20.0;
            Qx3DPoint onRing, onLine;
            ASSERT_TRUE(surface->getPosition3D(s, ringRow, onRing));
            ASSERT_TRUE(surface->getPosition3D(s, 1.0 - ringRow, onLine));
            EXPECT_LT((onRing - igesRuledAt(ring, s)).length(), 1e-9) << closedFirst << ' ' << s;
            EXPECT_LT((onLine - igesRuledAt(line, s)).length(), 1e-9) << closedFirst << ' ' << s;
        }
    }
}

TEST(IgesRuledSurface, TwoClosedRailsMakeASurfaceClosedAlongThem) {
    QxNurbsCurve first = igesRuledClosedRing(8);
    QxNurbsCurve second = igesRuledClosedRing(8);
    const auto surface = makeIgesRuledSurface(first, second, false);
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(surface->isClosed(1));
}

TEST(IgesRuledSurface, ReversedSecondRailRunsBackwards) {
    QxNurbsCurve first = igesRuledLine(Qx3DPoint(0, 0, 0), Qx3DPoint(1, 0, 0));
    QxNurbsCurve second = igesRuledLine(Qx3DPoint(0, 1, 0), Qx3DPoint(1, 1, 0));
    const auto surface = makeIgesRuledSurface(first, second, true);
    ASSERT_NE(surface, nullptr);
    Qx3DPoint p;
    ASSERT_TRUE(surface->getPosition3D(0.0, 1.0, p));
    EXPECT_LT((p - Qx3DPoint(1, 1, 0)).length(), 1e-12);
}

} // namespace
