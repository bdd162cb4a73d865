#pragma once
// Exact orientation of three points with double coordinates: a floating
// filter decides clear cases, and an exact sum of the error-free products
// decides the rest. Exact for coordinates whose products neither overflow nor
// underflow (magnitudes between about 1e-145 and 1e145, or zero).

#include "geometry/QxVectors.h"

#include <cmath>

// The sign orientation2DExact gives, from the exact sum of the products
// alone (no filter first).
int orientation2DExpanded(const Qx2DVector& a, const Qx2DVector& b, const Qx2DVector& c);

// 1 when c lies left of the directed line a -> b (a, b, c counter-clockwise
// for x right and y up), -1 when right, 0 when the three are collinear.
// The filter is inline: most calls end there.
inline int orientation2DExact(const Qx2DVector& a, const Qx2DVector& b, const Qx2DVector& c) {
    const double left = (b.x - a.x) * (c.y - a.y);
    const double right = (b.y - a.y) * (c.x - a.x);
    const double det = left - right;
    // Bound on the rounding of the filtered determinant (three roundings of
    // differences, two of products, one of the subtraction).
    constexpr double relativeBound = 3.3306690738754716e-16 * 1.0000001;
    if (std::fabs(det) > relativeBound * (std::fabs(left) + std::fabs(right))) {
        return det > 0.0 ? 1 : -1;
    }
    return orientation2DExpanded(a, b, c);
}
