#pragma once
// The full torus as a closed bicubic rational surface of 12 × 12 control
// points: u runs round the tube's cross-section, v round the axis. Each
// direction is four quarter arcs raised to degree 3, its knots the angles.

#include "geometry/Qx3DPoint.h"

#include <memory>

class QxNurbsSurface;

// `axis` and `reference` must be perpendicular (both are normalised here).
// The cross-section starts at angle `tubeStart` (−π/2: the point at the major
// radius on the axis's negative side) and the revolution at `revolveStart`
// from the reference direction; starts are multiples of π/2. Null when a
// direction is zero or the radii are not positive.
std::unique_ptr<QxNurbsSurface> makeTorusNurbsSurface(const Qx3DPoint& centre,
                                                      const Qx3DPoint& axis,
                                                      const Qx3DPoint& reference,
                                                      double majorRadius, double minorRadius,
                                                      double tubeStart, double revolveStart);
