/*
 * Builds a surface from four boundary curves in two steps. The first fixes the corners from the
 * ends of the bottom curve and sorts copies of the other three curves, turned where needed, into
 * named sides. The second takes those sides by value, gives opposite ones equal degree and knots
 * so that their control points pair up by index, and fills the grid between them. The blend relies
 * on sides that share their corners, so placing comes first.
 */
#include "nurbs/QxCoonsPatch.h"

#include "geometry/QxGeometryConstants.h"
#include "nurbs/QxCompatibleKnots.h"
#include "nurbs/QxDegreeElevation.h"
#include "nurbs/QxKnotRefinement.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

namespace {

// The Cartesian end points of a curve; none when a weight is near zero.
bool curveEnds(const QxNurbsCurve& curve, Qx3DPoint& start, Qx3DPoint& end) {
    const std::size_t n = curve.getControlPointCount();
    return n > 0 && curve.getControlPoint3D(0, start) &&
           curve.getControlPoint3D(static_cast<unsigned>(n - 1), end);
}

// Cartesian value of a control point; a point of near-zero weight keeps its
// stored coordinates.
Qx3DPoint coonsCartesian(const Qx4DPoint& p) {
    if (std::fabs(p.w) < geometricTolerance)
        return {p.x, p.y, p.z};
    return p.to3DPoint();
}

// Both curves to the higher degree, then one knot vector; the degree.
int unifyPair(QxNurbsCurve& a, QxNurbsCurve& b) {
    const int degree = std::max(a.getDegree(), b.getDegree());
    if (a.getDegree() < degree)
        elevateCurveDegree(a, degree - a.getDegree());
    if (b.getDegree() < degree)
        elevateCurveDegree(b, degree - b.getDegree());
    // The degrees must agree by now, because a knot's multiplicity means the same smoothness only
    // at one degree. Each list receives the knots its curve lacks: 0, 0, 1, 1 and 0, 0, 0.5, 1, 1
    // at degree 1 give 0.5 for the first and nothing for the second.
    std::vector<double> missingA;
    std::vector<double> missingB;
    unifyKnotVectors(missingA, missingB, a.getKnotVector(), b.getKnotVector(), degree);
    refineCurveKnots(a, missingA);
    refineCurveKnots(b, missingB);
    return degree;
}

} // namespace

bool placeFourSides(const std::array<const QxNurbsCurve*, 4>& curves, QxFourSides& sides) {
    Qx3DPoint c00;
    Qx3DPoint c10;
    if (curves[0] == nullptr || !curveEnds(*curves[0], c00, c10))
        return false;
    // The corners are found before a side is assigned, because the top is recognised only by c01
    // and c11. With a bottom from (0, 0) to (4, 0), a curve from (0, 3) to (0, 0) ends at c00 and
    // makes c01 (0, 3).
    std::optional<Qx3DPoint> c01;
    std::optional<Qx3DPoint> c11;
    for (std::size_t k = 1; k < 4; ++k) {
        Qx3DPoint s;
        Qx3DPoint e;
        if (curves[k] == nullptr || !curveEnds(*curves[k], s, e))
            continue;
        if (s == c00)
            c01 = e;
        else if (e == c00)
            c01 = s;
        else if (s == c10)
            c11 = e;
        else if (e == c10)
            c11 = s;
    }
    if (!c01 || !c11)
        return false;
    bool left = false;
    bool top = false;
    bool right = false;
    for (std::size_t k = 1; k < 4; ++k) {
        Qx3DPoint s;
        Qx3DPoint e;
        if (curves[k] == nullptr || !curveEnds(*curves[k], s, e))
            continue;
        QxNurbsCurve copy(*curves[k]);
        if (s == c00 && e == *c01) {
            sides.left = copy;
            left = true;
        } else if (s == *c01 && e == c00) {
            copy.reverse();
            sides.left = copy;
            left = true;
        } else if (s == *c01 && e == *c11) {
            sides.top = copy;
            top = true;
        } else if (s == *c11 && e == *c01) {
            copy.reverse();
            sides.top = copy;
            top = true;
        } else if (s == c10 && e == *c11) {
            sides.right = copy;
            right = true;
        } else if (s == *c11 && e == c10) {
            copy.reverse();
            sides.right = copy;
            right = true;
        }
    }
    // Sides found so far are already stored, so on false `sides` can hold a mix of old and new
    // curves.
    if (!left || !top || !right)
        return false;
    sides.bottom = *curves[0];
    sides.c00 = c00;
    sides.c10 = c10;
    sides.c01 = *c01;
    sides.c11 = *c11;
    return true;
}

QxNurbsSurface makeCoonsPatch(QxFourSides sides) {
    const int du = unifyPair(sides.bottom, sides.top);
    const int dv = unifyPair(sides.left, sides.right);
    const std::vector<Qx4DPoint>& bottom = sides.bottom.getControlPoints();
    const std::vector<Qx4DPoint>& top = sides.top.getControlPoints();
    const std::vector<Qx4DPoint>& left = sides.left.getControlPoints();
    const std::vector<Qx4DPoint>& right = sides.right.getControlPoints();
    const std::size_t nu = bottom.size();
    const std::size_t nv = left.size();
    // The index blend below pairs points of opposite sides, so their counts must be equal.
    if (nu < 2 || nv < 2 || top.size() != nu || right.size() != nv)
        return QxNurbsSurface();

    std::vector<Qx4DPoint> grid(nu * nv);
    for (std::size_t k = 0; k < nu; ++k) {
        grid[k] = bottom[k];
        grid[(nv - 1) * nu + k] = top[k];
    }
    for (std::size_t i = 1; i + 1 < nv; ++i) {
        const double v = static_cast<double>(i) / static_cast<double>(nv - 1);
        const Qx3DPoint e0 = sides.c00 * (1 - v) + sides.c01 * v;
        const Qx3DPoint e1 = sides.c10 * (1 - v) + sides.c11 * v;
        const Qx3DPoint li = coonsCartesian(left[i]);
        const Qx3DPoint ri = coonsCartesian(right[i]);
        grid[i * nu] = left[i];
        for (std::size_t k = 1; k + 1 < nu; ++k) {
            const double u = static_cast<double>(k) / static_cast<double>(nu - 1);
            // Each of the two side blends contains the corners once, so the bilinear corner blend
            // is taken off once. In a square with corners 0 and 2, bottom and top middles (1, 0,
            // 1) and (1, 2, 1), and side middles (0, 1, 0) and (2, 1, 0), u = v = 0.5 gives (1, 1,
            // 1).
            const Qx3DPoint p = coonsCartesian(bottom[k]) * (1 - v) + coonsCartesian(top[k]) * v +
                                li * (1 - u) + ri * u - (e0 * (1 - u) + e1 * u);
            // The 1 is the corner blend for corner weights of 1; sides of weight 1 throughout give
            // 1 + 1 - 1 = 1.
            const double w = (1 - v) * bottom[k].w + v * top[k].w + (1 - u) * left[i].w +
                             u * right[i].w - 1.0;
            grid[i * nu + k] = Qx4DPoint(w * p.x, w * p.y, w * p.z, w);
        }
        grid[i * nu + nu - 1] = right[i];
    }
    return QxNurbsSurface(sides.bottom.getKnotVector(), sides.left.getKnotVector(),
                          static_cast<int>(nu), static_cast<int>(nv), std::move(grid), du, dv,
                          false, false, true, 0.1);
}
