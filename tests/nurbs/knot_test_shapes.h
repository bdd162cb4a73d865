#pragma once
// Curves and surfaces shared by the knot-operation tests, and shape
// comparisons that survive a change of knots (closed objects compare by
// their periodic parameter).

#include "nurbs/QxBSplineCurve.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace knot_test {

// A weighted point: Cartesian (x, y, z) with weight w.
inline Qx4DPoint weighted(double x, double y, double z, double w) {
    return {x * w, y * w, z * w, w};
}

inline std::vector<double> uniformKnots(int count, double start = 0.0) {
    std::vector<double> k;
    for (int i = 0; i < count; ++i) {
        k.push_back(start + i);
    }
    return k;
}

// Open clamped rational cubic with interior knots 1, 2 on [0, 3].
inline QxNurbsCurve openCubic() {
    return QxNurbsCurve({0, 0, 0, 0, 1, 2, 3, 3, 3, 3}, 3,
                        {weighted(0, 0, 0, 1), weighted(1, 2, 0.5, 2), weighted(2, -1, 1, 0.5),
                         weighted(3, 1, -1, 1), weighted(4, 3, 0, 1.5), weighted(5, 0, 2, 1)},
                        false);
}

// Closed rational curve of n points in the usual periodic layout (uniform
// knots 0 ... n + 2p). Its knot 1 differs from knot p, so no seam shift.
inline QxNurbsCurve closedCurve(int n, int p) {
    std::vector<Qx4DPoint> points;
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * M_PI * i / n;
        points.push_back(weighted(3 * std::cos(a), 2 * std::sin(a), 0.3 * i, 1.0 + 0.25 * (i % 3)));
    }
    return QxNurbsCurve(uniformKnots(n + 2 * p + 1), p, points, true);
}

// The parameter of a closed curve moved by whole periods into its range.
inline double wrapInto(double t, double lo, double hi) {
    const double period = hi - lo;
    while (t < lo) {
        t += period;
    }
    while (t > hi) {
        t -= period;
    }
    return t;
}

inline Qx3DPoint position(const QxNurbsCurve& c, double t) {
    Qx3DPoint p;
    EXPECT_TRUE(c.getPosition3D(t, p)) << "t = " << t;
    return p;
}

inline double distance(const Qx3DPoint& a, const Qx3DPoint& b) {
    return (a - b).length();
}

// Both curves trace the same points at the same parameters over a's range;
// closed curves are compared modulo their period, so that a moved seam does
// not matter. `shift` is added to a's parameter before evaluating b.
inline void expectSameCurve(const QxNurbsCurve& a, const QxNurbsCurve& b, double tol = 1e-9,
                            double shift = 0.0) {
    double lo = 0, hi = 0, blo = 0, bhi = 0;
    ASSERT_TRUE(a.getParameterRange(lo, hi));
    ASSERT_TRUE(b.getParameterRange(blo, bhi));
    for (int i = 0; i <= 60; ++i) {
        const double t = lo + (hi - lo) * i / 60.0;
        double tb = t + shift;
        if (b.isClosed()) {
            tb = wrapInto(tb, blo, bhi);
        }
        EXPECT_LT(distance(position(a, t), position(b, tb)), tol) << "t = " << t;
    }
}

inline Qx2DVector planarPosition(const QxBSplineCurve& c, double t) {
    Qx2DVector p;
    EXPECT_TRUE(c.getPosition2D(t, p)) << "t = " << t;
    return p;
}

inline void expectSameCurve(const QxBSplineCurve& a, const QxBSplineCurve& b, double tol = 1e-9) {
    double lo = 0, hi = 0, blo = 0, bhi = 0;
    ASSERT_TRUE(a.getParameterRange(lo, hi));
    ASSERT_TRUE(b.getParameterRange(blo, bhi));
    for (int i = 0; i <= 60; ++i) {
        const double t = lo + (hi - lo) * i / 60.0;
        const double tb = b.isClosed() ? wrapInto(t, blo, bhi) : t;
        const Qx2DVector pa = planarPosition(a, t);
        const Qx2DVector pb = planarPosition(b, tb);
        EXPECT_LT(std::hypot(pa.x - pb.x, pa.y - pb.y), tol) << "t = " << t;
    }
}

// A bumpy rational surface of nu x nv points. Open directions are clamped
// (knots 0 ... n - p on the interior), closed ones take the periodic layout.
inline QxNurbsSurface testSurface(int nu, int nv, int pu, int pv, bool closedU, bool closedV) {
    auto knots = [](int n, int p, bool closed) {
        if (closed) {
            return uniformKnots(n + 2 * p + 1);
        }
        std::vector<double> k(static_cast<std::size_t>(p), 0.0);
        for (int i = 0; i <= n - p; ++i) {
            k.push_back(i);
        }
        k.insert(k.end(), static_cast<std::size_t>(p), n - p);
        return k;
    };
    std::vector<Qx4DPoint> grid;
    for (int j = 0; j < nv; ++j) {
        for (int i = 0; i < nu; ++i) {
            const double x = closedU ? 3 * std::cos(2 * M_PI * i / nu) : i;
            const double y = closedU ? 3 * std::sin(2 * M_PI * i / nu) : 0.5 * j;
            const double z = closedV ? 2 * std::sin(2 * M_PI * j / nv) : j + 0.3 * ((i * j) % 3);
            const double extra = closedV ? std::cos(2 * M_PI * j / nv) : 0.0;
            grid.push_back(weighted(x * (1 + 0.2 * extra), y * (1 + 0.2 * extra), z,
                                    1.0 + 0.2 * ((i + 2 * j) % 3)));
        }
    }
    return QxNurbsSurface(knots(nu, pu, closedU), knots(nv, pv, closedV), nu, nv, grid, pu, pv,
                          closedU, closedV);
}

inline Qx3DPoint surfacePoint(const QxNurbsSurface& s, double u, double v) {
    Qx3DPoint p;
    EXPECT_TRUE(s.getPosition3D(u, v, p)) << "(" << u << ", " << v << ")";
    return p;
}

// Same points at the same parameters over a's domain; closed directions wrap.
inline void expectSameSurface(const QxNurbsSurface& a, const QxNurbsSurface& b, double tol = 1e-9) {
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0, bu0 = 0, bu1 = 0, bv0 = 0, bv1 = 0;
    ASSERT_TRUE(a.getParameterRange(u0, u1, 1));
    ASSERT_TRUE(a.getParameterRange(v0, v1, 2));
    ASSERT_TRUE(b.getParameterRange(bu0, bu1, 1));
    ASSERT_TRUE(b.getParameterRange(bv0, bv1, 2));
    for (int i = 0; i <= 12; ++i) {
        for (int j = 0; j <= 12; ++j) {
            const double u = u0 + (u1 - u0) * i / 12.0;
            const double v = v0 + (v1 - v0) * j / 12.0;
            const double ub = b.isClosed(1) ? wrapInto(u, bu0, bu1) : u;
            const double vb = b.isClosed(2) ? wrapInto(v, bv0, bv1) : v;
            EXPECT_LT(distance(surfacePoint(a, u, v), surfacePoint(b, ub, vb)), tol)
                << "(" << u << ", " << v << ")";
        }
    }
}

} // namespace knot_test
