#pragma once
// Where a placed text lies and how it is turned: the tilt a click gives it,
// from the kind of the clicked view or from the surface normal, and the
// placement that starts from the 3D cursor. Tilts are rotation angles about
// X, Y and Z (makeRotationMatrix order).

#include "geometry/Qx3DPoint.h"

// The tilt (degrees) that lays a text flat in a view of the kind (0/1 side,
// 2/3 front, 4/5 plan views): false for the freely rotated view (6) and
// unknown kinds, whose tilt stays as it is.
bool textTiltForViewType(int viewType, double tiltDegrees[3]);

// The tilt (radians, world) that turns the text's plane normal onto n: the
// angle about X is n's angle from +Z, the angle about Z its heading
// (directionToPolarAngles), the angle about Y 0.
Qx3DPoint textTiltAlongNormal(const Qx3DPoint& n);

// The text origin that centres a text of width w and height h on the 3D
// cursor's centre c, turned by the cursor's angles (degrees): c - (w/2) X' -
// (h/2) Y' with X', Y' the turned X and Y axes.
Qx3DPoint textOriginAtCursor(const Qx3DPoint& c, const double anglesDegrees[3], double w,
                             double h);
