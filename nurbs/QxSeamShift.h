#pragma once
// Moving the seam of a closed (periodic) curve or surface direction by one
// control point without changing the shape: the knot vector shifts by one
// interval and the control points rotate by one place. Shift direction 1 is
// backward (the last point moves to the front), 0 is forward.

class QxNurbsCurve;
class QxNurbsSurface;

// False (unchanged) for an open curve or a shift direction other than 0 or 1.
// A curve whose shifted knot vector would be too short is left as it is, and
// the result is still true.
bool shiftClosedCurveSeam(QxNurbsCurve& curve, int shiftDirection);

// The same per line of control points along one parameter direction
// (1 = u, any other value = v).
bool shiftClosedSurfaceSeam(int direction, int shiftDirection, QxNurbsSurface& surface);
