#pragma once
// Removing collapsed pieces from a curve built of pieces that meet at knots of
// multiplicity >= p: a piece whose first p control points coincide is taken
// out with its parameter interval, and the later knots move down by it.

class QxNurbsCurve;

// False, curve unchanged, when no more than p control points would remain
// (a degree-1 curve is always refused), the curve is empty, or a closed
// curve's knots are not the periodic layout of count + 2p + 1. A closed curve
// gets a periodic knot vector again.
bool removeCollapsedSegments(QxNurbsCurve& curve);
