#pragma once
// Conversions from directions, frames and axis-angle rotations to the three
// stored rotation angles (ax, ay, az) that makeRotationMatrix composes as
// Rz(az) * Ry(ay) * Rx(ax), plus spherical angles and the axis-angle between two
// frames. All angles are radians. "Zero" means equal to (0, 0, 0) by the point
// equality (every coordinate within 1e-7).

#include "geometry/Qx3DPoint.h"

// Angles for makeRotationMatrix whose rotation maps +X onto the direction of a,
// +Z onto the unit part of b perpendicular to a, and +Y onto the unit vector of
// b x a. False with all angles 0 when a or b is shorter than 1e-9; false with
// the outputs untouched when a and b are parallel or opposite.
bool getFrameRotationAngles(const Qx3DPoint& a, const Qx3DPoint& b, double& ax, double& ay,
                            double& az);
// The same frame expressed for makeRotationMatrixXYZ (Rx(ax) * Ry(ay) * Rz(az)).
bool getFrameRotationAnglesXYZ(const Qx3DPoint& a, const Qx3DPoint& b, double& ax, double& ay,
                               double& az);
// Angles for makeRotationMatrix of the rotation by angle about axis. False when
// the axis is shorter than geometricTolerance or the frame cannot be read.
bool axisAngleToRotationAngles(const Qx3DPoint& axis, double angle, double& ax, double& ay,
                               double& az);
// makeRotationMatrix(0, ay, az) maps +X onto the direction. False (outputs
// untouched) when the direction is shorter than geometricTolerance.
bool directionToRotationAngles(const Qx3DPoint& direction, double& ay, double& az);
// makeRotationMatrix(ax, ay, 0) maps +Z onto the direction. False (outputs
// untouched) when the direction is shorter than geometricTolerance.
bool directionToRotationAnglesXY(const Qx3DPoint& direction, double& ax, double& ay);
// Polar angle from +Z and azimuth in [-pi, pi] from +X towards +Y. Always true.
bool directionToSphericalAngles(const Qx3DPoint& direction, double& polar, double& azimuth);
// Polar angle from +Z and azimuth in [0, 2 pi) measured from -Y towards +X; a
// direction along the Z axis gives 0, 0 when it points up and pi, pi otherwise.
// Always true.
bool directionToPolarAngles(const Qx3DPoint& direction, double& polar, double& azimuth);
// Unit axis and signed angle of the rotation carrying the source pair (direction
// a, up b) onto the target pair (direction c, up d). False when a vector is zero
// or an up vector is parallel to its direction.
bool getAxisAngleBetweenFrames(const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& c,
                               const Qx3DPoint& d, Qx3DPoint& axis, double& angle);
