/*
 * Converts between curve coordinates and window pixels, and reads a curve's knot vector to tell
 * vertices from handles. The constructor fixes pixel size and display range once, and the
 * conversions only read them, each forward one having its inverse. Classification and knot
 * counting use the curve alone.
 */
#include "animation/QxAnimationCurveMapping.h"

#include "nurbs/QxBSplineCurve.h"

#include <cmath>

QxCurveWindowMapping::QxCurveWindowMapping(int outerWidth, int outerHeight, float rangeMax,
                                           float rangeMin)
    : width_(outerWidth - 8), height_(outerHeight - 8), top_(rangeMax), bottom_(rangeMin) {
    // A flat curve would otherwise give a zero divisor in the value conversions; a range of 2 … 2
    // becomes 2.5 … 1.5.
    if (std::fabs(top_ - bottom_) < 1e-6) {
        const double middle = 0.5 * (top_ + bottom_);
        top_ = middle + 0.5;
        bottom_ = middle - 0.5;
    }
}

// Larger values lie higher up: with outer height 108 and range 1 … 0, the value 0.25 gives y = 2 +
// 0.75 × 100 = 77.
Qx2DVector QxCurveWindowMapping::timeValueToWindow(double time, double value) const {
    return {2.0 + time * width_, 2.0 + (value - top_) / (bottom_ - top_) * height_};
}

Qx2DVector QxCurveWindowMapping::windowToTimeValue(double x, double y) const {
    return {(x - 2.0) / width_, top_ + (bottom_ - top_) * (y - 2.0) / height_};
}

// Differences leave out the 2 pixel offset and top_, which cancel between two points.
Qx2DVector QxCurveWindowMapping::deltaToWindow(double dTime, double dValue) const {
    return {dTime * width_, dValue / (bottom_ - top_) * height_};
}

Qx2DVector QxCurveWindowMapping::deltaFromWindow(double dx, double dy) const {
    return {dx / width_, (bottom_ - top_) * dy / height_};
}

namespace {

// k[first … last] equal within 1e-6; indices past the end count as equal.
bool curveMappingKnotsEqual(const std::vector<double>& knots, int first, int last) {
    const int size = static_cast<int>(knots.size());
    if (first < 0 || first >= size) {
        return true;
    }
    for (int j = first + 1; j <= last && j < size; ++j) {
        if (std::fabs(knots[j] - knots[first]) >= 1e-6) {
            return false;
        }
    }
    return true;
}

}  // namespace

QxControlPointRole classifyControlPoint(const QxBSplineCurve& curve, int i) {
    const std::vector<double>& k = curve.getKnotVector();
    const int p = curve.getDegree();
    const int n = static_cast<int>(curve.getControlPointCount());
    // p equal knots from i + 1 on make the curve pass through point i. The vertex test comes first
    // and wins over the handle tests. With cubic knots 0 0 0 0 1 1 1 1 the four points are vertex,
    // outgoing handle, incoming handle, vertex.
    if (curveMappingKnotsEqual(k, i + 1, i + p)) {
        return QxControlPointRole::vertex;
    }
    if (i > 0 && curveMappingKnotsEqual(k, i + 2, i + p + 1)) {
        return QxControlPointRole::incomingHandle;
    }
    if (i < n - 1 && curveMappingKnotsEqual(k, i, i + p - 1)) {
        return QxControlPointRole::outgoingHandle;
    }
    return QxControlPointRole::free;
}

int knotPositionCount(const QxBSplineCurve& curve) {
    const int m = static_cast<int>(curve.getKnotCount());
    const int p = curve.getDegree();
    // Copies of a repeated inner knot count separately: a cubic with 11 knots has 11 − 6 = 5
    // positions.
    return p <= 0 || m < 2 * p ? 0 : m - 2 * p;
}
