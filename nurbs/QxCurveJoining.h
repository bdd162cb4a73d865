#pragma once
// Joining a chain of open curves, each starting where the previous one ends,
// into one curve of the chain's highest degree. The pieces meet at knots of
// multiplicity equal to the degree (positional continuity). Pieces are
// expected to be clamped.

#include <vector>

class QxBSplineCurve;
class QxNurbsCurve;

// False, result untouched, for an empty chain, an empty or closed piece, or a
// joint whose homogeneous end points differ by geometricTolerance or more.
// With `normalize` the knots run from 0 to 1, else from the first piece's
// start, each piece keeping its parameter length.
bool joinCurves(const std::vector<QxNurbsCurve>& curves, QxNurbsCurve& result, bool normalize);
// The planar twin; its knots always run from 0 to 1.
bool joinPlanarCurves(const std::vector<QxBSplineCurve>& curves, QxBSplineCurve& result);
