#pragma once
// The edit light's geometry: the direction of its two angles, the angles a
// mouse point in a view asks for, and the rotation that carries world
// directions into a camera's view axes.

#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DTMatrix.h"


// The unit vector (cos Y · cos Z, cos Y · sin Z, −sin Y): Rz(Z) · Ry(Y) applied
// to +X. Degrees.
Qx3DPoint editLightDirection(double angleY, double angleZ);

// The angles (degrees) a point (x, y) in a view's client area of width ×
// height asks for, in view axes: the centre looks straight out of the screen
// (Y −90, Z 0), the ellipse touching the client edges and everything outside
// it lies in the screen plane (Y 0); Z turns the light towards the point.
void editLightAnglesAtPoint(int x, int y, int width, int height, double& angleY, double& angleZ);

// A direction carried by the rotation part of a 4 × 4 matrix (tip minus
// origin).
Qx3DPoint carryEditLightDirection(const Qx3DTMatrix& m, const Qx3DPoint& direction);
