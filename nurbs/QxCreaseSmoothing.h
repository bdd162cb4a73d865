#pragma once
// Smoothing creases: at a selected crease the control points on both sides
// of the point the shape passes through are turned onto one line through it,
// perpendicular to the bisector of the two legs, keeping their distances.
// Knots do not change.

#include "geometry/Qx3DPoint.h"

#include <cstdint>
#include <vector>

class QxNurbsCurve;
class QxNurbsSurface;

// Turns the legs P→Q and P→R onto one line through P. False, points
// unchanged, for a zero leg or legs that are already almost opposite.
bool smoothCreasePoint(const Qx3DPoint& p, Qx3DPoint& q, Qx3DPoint& r);

// Every selected and creased part point (creases read only when the bits
// cover every part point); the ends of an open curve are left alone.
void smoothCurveCreases(QxNurbsCurve& curve, const std::vector<bool>& selected,
                        const std::vector<bool>& creased);

// Per direction (u, then v) every selected creased line of control points,
// then every point diagonally next to the crossing of two smoothed lines
// becomes the fourth corner of the parallelogram of its three neighbours.
// `rowFlagsU`/`rowFlagsV` mark the control lines the surface passes through
// sharply (one flag per control-point index of that direction).
void smoothSurfaceCreases(QxNurbsSurface& surface, const std::vector<bool>& selectedU,
                          const std::vector<bool>& selectedV, const std::vector<bool>& creasedU,
                          const std::vector<bool>& creasedV,
                          const std::vector<std::uint8_t>& rowFlagsU,
                          const std::vector<std::uint8_t>& rowFlagsV);
