#pragma once
// Exact orientation of three points with double coordinates: a floating
// filter decides clear cases, and an exact sum of the error-free products
// decides the rest. Exact for coordinates whose products neither overflow nor
// underflow (magnitudes between about 1e-145 and 1e145, or zero).

#include "geometry/QxVectors.h"

// 1 when c lies left of the directed line a -> b (a, b, c counter-clockwise
// for x right and y up), -1 when right, 0 when the three are collinear.
int orientation2DExact(const Qx2DVector& a, const Qx2DVector& b, const Qx2DVector& c);
