/*
 * The two entry points differ only in curve type: a shared template copies the knots, remaps the
 * copy and hands it to the curve's setter, so each early exit leaves the curve as it was.
 */
#include "nurbs/QxParameterRange.h"

#include "geometry/QxKnotVector.h"
#include "nurbs/QxBSplineCurve.h"
#include "nurbs/QxNurbsCurve.h"

#include <vector>

namespace {

template <typename Curve, typename Assign>
bool normalizeRange(const Curve& curve, double newStart, double newEnd, Assign&& assign) {
    // The negated test also turns away NaN bounds, which newEnd <= newStart would let through.
    if (!(newEnd > newStart)) {
        return false;
    }
    std::vector<double> knots = curve.getKnotVector();
    double a = 0.0;
    double b = 0.0;
    if (!curve.getParameterRange(a, b) || b - a < 1e-9) {
        return false;
    }
    if (!remapKnots(knots, a, b - a, newStart, newEnd)) {
        return false;
    }
    return assign(knots);
}

} // namespace

bool normalizeBSplineParameterRange(QxBSplineCurve& curve, double newStart, double newEnd) {
    return normalizeRange(curve, newStart, newEnd,
                          [&](const std::vector<double>& k) { return curve.setKnotVector(k); });
}

bool normalizeCurveParameterRange(QxNurbsCurve& curve, double newStart, double newEnd) {
    return normalizeRange(curve, newStart, newEnd,
                          [&](const std::vector<double>& k) { return curve.setKnotVector(k); });
}
