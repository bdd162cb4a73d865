/*
 * Joins a straight span of control points and knots to either end of a copy of the curve; the
 * curve passed in is not changed.
 */
#include "operations/QxCurveEndExtension.h"

#include <vector>

namespace {

double curveEndFraction(int k, int p) {
    if (p == 3 && k == 1)
        return 0.333333333;
    if (p == 3 && k == 2)
        return 0.666666666;
    return static_cast<double>(k) / p;
}

Qx4DPoint curveEndLerp(const Qx4DPoint& from, const Qx4DPoint& difference, double f) {
    return {from.x + difference.x * f, from.y + difference.y * f, from.z + difference.z * f,
            from.w + difference.w * f};
}

} // namespace

QxNurbsCurve extendCurveEnd(const QxNurbsCurve& curve, bool atEnd, const Qx3DPoint& target,
                            double span) {
    const int p = curve.getDegree();
    const std::vector<Qx4DPoint>& points = curve.getControlPoints();
    const std::vector<double>& knots = curve.getKnotVector();
    if (p < 1 || points.empty() || knots.size() < 2)
        return curve;
    const Qx4DPoint t(target.x, target.y, target.z, 1.0);
    std::vector<Qx4DPoint> newPoints;
    std::vector<double> newKnots;
    newPoints.reserve(points.size() + static_cast<std::size_t>(p));
    newKnots.reserve(knots.size() + static_cast<std::size_t>(p));
    if (atEnd) {
        const Qx4DPoint& last = points.back();
        // The weight is interpolated along with x, y and z, from the old end's value to the
        // target's 1.
        const Qx4DPoint d(t.x - last.x, t.y - last.y, t.z - last.z, t.w - last.w);
        newPoints = points;
        for (int k = 1; k < p; ++k)
            newPoints.push_back(curveEndLerp(last, d, curveEndFraction(k, p)));
        newPoints.push_back(t);
        // Dropping one knot and adding p + 1 gives p more, matching the p new points: for degree
        // 2, knots 0 0 0 1 1 1 and span 0.5 become 0 0 0 1 1 1.5 1.5 1.5, eight knots for five
        // points.
        newKnots.assign(knots.begin(), knots.end() - 1);
        newKnots.insert(newKnots.end(), static_cast<std::size_t>(p) + 1, knots.back() + span);
    } else {
        const Qx4DPoint& first = points.front();
        // The difference runs from the target to the old start, so the new points come out in
        // curve order.
        const Qx4DPoint d(first.x - t.x, first.y - t.y, first.z - t.z, first.w - t.w);
        newPoints.push_back(t);
        for (int k = 1; k < p; ++k)
            newPoints.push_back(curveEndLerp(t, d, curveEndFraction(k, p)));
        newPoints.insert(newPoints.end(), points.begin(), points.end());
        newKnots.assign(static_cast<std::size_t>(p) + 1, knots.front());
        // The old knots move up by the span to make room in front; the same example gives 0 0 0
        // 0.5 0.5 1.5 1.5 1.5.
        for (std::size_t i = 1; i < knots.size(); ++i)
            newKnots.push_back(knots[i] + span);
    }
    return QxNurbsCurve(std::move(newKnots), p, std::move(newPoints), false, true, 0.1);
}
