#pragma once
// Knot insertion: adds a knot value one or more times and recomputes the
// control points so that the shape does not change. Closed (periodic) objects
// stay closed: the new control points wrap around the end of the list and the
// knot vector is rebuilt periodically. Each operation changes its object in
// place through its init and leaves it unchanged on failure.

class QxBSplineCurve;
class QxNurbsCurve;
class QxNurbsSurface;

// Inserts min(times, p - s) copies of u, s being the multiplicity u already
// has (knots within 1e-9 count as equal). False when the curve is empty, u
// lies more than 1e-9 outside the parameter range, times < 1 or s >= p (for
// example u at either end of a clamped knot vector).
bool insertKnot(QxNurbsCurve& curve, double u, int times);

// The same for the planar curve. Callers normally pass at most p - s copies;
// a larger count is capped at p - s.
bool insertBSplineKnot(QxBSplineCurve& curve, double u, int times);

// Inserts u into the knot vector of one direction (1 = u, any other value =
// v), refining every line of control points along it; times is capped at
// p - s. The surface is re-initialised with its closed seams normalised.
bool insertSurfaceKnot(QxNurbsSurface& surface, double u, int times, int direction);
