#include "geometry/QxKnotVector.h"

#include <cmath>
#include <cstddef>
#include <limits>

namespace {

constexpr double knotEpsilon = 1e-9;

} // namespace

bool enforceMinimumKnotSpan(std::vector<double>& knots, double span) {
    if (!(span >= knotEpsilon) || !std::isfinite(span)) {
        return false;
    }
    // No gap above 1e-9 (also no knots at all): nothing to stretch.
    double smallest = std::numeric_limits<double>::infinity();
    for (std::size_t i = 1; i < knots.size(); ++i) {
        const double gap = knots[i] - knots[i - 1];
        if (gap > knotEpsilon && gap < smallest) {
            smallest = gap;
        }
    }
    if (smallest >= span) {
        return true;
    }
    const double factor = span / smallest;
    // Gaps are measured from the input value of the last knot that started
    // one, so that collapsed tiny gaps are not lost from the total.
    double gapStart = knots.front();
    for (std::size_t i = 1; i < knots.size(); ++i) {
        const double input = knots[i];
        const double d = input - gapStart;
        if (d < knotEpsilon) {
            knots[i] = knots[i - 1];
        } else {
            gapStart = input;
            knots[i] = knots[i - 1] + factor * d;
        }
    }
    return true;
}

bool remapKnots(std::vector<double>& knots, double oldStart, double oldLength, double newStart,
                double newEnd) {
    const double reciprocal = 1.0 / oldLength;
    const double newLength = newEnd - newStart;
    if (!std::isfinite(reciprocal) || !std::isfinite(oldStart) || !std::isfinite(newStart) ||
        !std::isfinite(newLength) || oldLength == 0.0) {
        return false;
    }
    for (double& k : knots) {
        k = newStart + newLength * ((k - oldStart) * reciprocal);
    }
    return true;
}
