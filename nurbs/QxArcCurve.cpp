/*
 * Builds a circular arc as a quadratic rational curve by turning a start vector about an axis
 * through the centre. The sweep is cut into equal segments of about a quarter turn at most; points
 * and tangents at their ends give the control points, and the knots follow. The curve is touched
 * only by the final init, whose result is returned.
 */
#include "nurbs/QxArcCurve.h"

#include "geometry/Qx3DSegment.h"
#include "geometry/QxGeometricQueries.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double quarterTurn = std::numbers::pi / 2.0;

Qx4DPoint weighted(const Qx3DPoint& p, double w) {
    return {p.x * w, p.y * w, p.z * w, w};
}

} // namespace

bool makeArcCurve(const Qx3DPoint& startVector, QxNurbsCurve& curve, const Qx3DPoint& centre,
                  const Qx3DPoint& axis, double angle) {
    // A sweep of more than a million quarter turns is no arc; refusing it also
    // keeps the segment count in range.
    if (!std::isfinite(angle) || std::fabs(angle) > 1e6 * quarterTurn) {
        return false;
    }
    const bool full = std::fabs(angle - 2.0 * std::numbers::pi) < 1e-05;

    int n = static_cast<int>(std::fabs(angle) / quarterTurn);
    // A sweep of 3*pi/4 holds one whole quarter and a remainder, so n becomes 2 and t is 3*pi/8.
    if (std::fabs(std::fmod(angle, quarterTurn)) > 5e-05) {
        ++n;
    }
    // A zero or tiny sweep counts no segment; one is kept so that the division below is defined.
    if (n < 1) {
        n = 1;
    }
    const double t = angle / n;

    const Qx3DPoint zero;
    const Qx3DPoint u = axis.normalized();
    if (axis == zero || u == zero || startVector == zero) {
        return false;
    }
    // Its length equals that of startVector only when startVector is perpendicular to the axis;
    // the points lie on a circle only then.
    const Qx3DPoint e = Qx3DPoint::cross(u, startVector);

    std::vector<Qx3DPoint> points(static_cast<std::size_t>(n) + 1);
    std::vector<Qx3DPoint> tangents(static_cast<std::size_t>(n) + 1);
    for (int k = 0; k <= n; ++k) {
        const double phi = k * t;
        const Qx3DPoint b = startVector * std::cos(phi) + e * std::sin(phi);
        points[k] = centre + b;
        tangents[k] = Qx3DPoint::cross(u, b);
    }

    const double middleWeight = std::cos(t / 2.0);
    std::vector<Qx4DPoint> controlPoints;
    controlPoints.reserve(2 * static_cast<std::size_t>(n) + 1);
    for (int k = 1; k <= n; ++k) {
        const Qx3DPoint& p0 = points[k - 1];
        const Qx3DPoint& p1 = points[k];
        Qx3DPoint middle;
        double t0 = 0.0;
        double t1 = 0.0;
        if (closestParametersOfLines(Qx3DSegment(p0, p0 + tangents[k - 1]),
                                     Qx3DSegment(p1, p1 + tangents[k]), t0, t1)) {
            middle = p1 + tangents[k] * t1;
        } else {
            middle = (p0 + p1) * 0.5;
        }
        // Neighbouring segments share an end point, so each adds its start and middle; the last
        // end follows the loop.
        controlPoints.push_back(weighted(p0, 1.0));
        controlPoints.push_back(weighted(middle, middleWeight));
    }
    controlPoints.push_back(weighted(points[n], 1.0));

    std::vector<double> knots;
    // Knots always increase; a clockwise sweep only changes the points.
    const double span = std::fabs(t);
    // The tolerances make n 4 for a full turn, which the fixed knot list relies on.
    if (full) {
        // Closed form: drop the repeated end point and put the last middle
        // point in front: M4, P0, M1, P1, M2, P2, M3, P3.
        controlPoints.pop_back();
        const Qx4DPoint lastMiddle = controlPoints.back();
        controlPoints.pop_back();
        controlPoints.insert(controlPoints.begin(), lastMiddle);
        const double q = std::numbers::pi / 4.0;
        knots = {0.0, 0.0, q, q, 2 * q, 2 * q, 3 * q, 3 * q, 4 * q, 4 * q, 5 * q, 5 * q, 6 * q};
    } else {
        // A half turn has n = 2: five control points and the eight knots 0, 0, 0, pi/2, pi/2, pi,
        // pi, pi.
        knots.reserve(2 * static_cast<std::size_t>(n) + 4);
        knots.push_back(0.0);
        for (int k = 0; k <= n; ++k) {
            knots.push_back(k * span);
            knots.push_back(k * span);
        }
        knots.push_back(n * span);
    }
    return curve.init(2, std::move(knots), std::move(controlPoints), full, false);
}
