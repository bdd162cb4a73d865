#pragma once
// Knot refinement: a whole list of knot values inserted in one pass over the
// control points (Boehm's refinement), for the operations that would
// otherwise call insertKnot or insertSurfaceKnot once per value and copy the
// control points every time. The result is the one of inserting the values
// one at a time, once each: a value is skipped when it does not lie strictly
// inside the parameter range, or when its multiplicity (knots within 1e-9
// count as equal, values inserted earlier included) has reached the degree.
// Closed objects take the one-at-a-time path.

#include <span>

class QxNurbsCurve;
class QxNurbsSurface;

// True when at least one value was inserted.
bool refineCurveKnots(QxNurbsCurve& curve, std::span<const double> values);

// The same for one direction of a surface (1 = u, any other value = v); the
// surface is re-initialised with its closed seams normalised, as
// insertSurfaceKnot does.
bool refineSurfaceKnots(QxNurbsSurface& surface, std::span<const double> values, int direction);
