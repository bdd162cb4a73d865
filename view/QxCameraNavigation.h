#pragma once
// The mouse navigation arithmetic every 3D view shares: the turntable drag and
// roll, the trackball step, the roll about the window centre, the wheel's turn
// about one axis of the current orientation, the pan step, the wheel zoom and
// the sphere fit. Computed on a bare QxCamera and the client size, so the
// editing views, the camera windows and the view tools agree to the bit and
// the rules are checked without a window.
//
// Pixels are device pixels of the client area, y downward; a client side of 0
// counts as 1. View angles are degrees, kept in -180..180 (±180 stay).
// Bounding boxes are six doubles: maximum x, y, z, then minimum x, y, z.

#include "geometry/Qx3DPoint.h"

#include <functional>

class QxCamera;

namespace QxNavigation {

struct ViewAngles {
    double first = 0.0;
    double second = 0.0;
    double third = 0.0;
};

// Into -180..180; ±180 stay.
double wrapDegrees(double degrees);

// Turntable turn of a drag by (dx, dy) from the start angles: a full client
// width turns 360° about the vertical, a full height 360° about the horizontal.
// Upside down (second start angle beyond ±90) the horizontal turn is reversed
// unless keepUpsideDown.
ViewAngles turntableTurn(const ViewAngles& start, int dx, int dy, int width, int height,
                         bool keepUpsideDown = false);
// Turntable roll (Alt) of a horizontal drag by dx.
ViewAngles turntableRoll(const ViewAngles& start, int dx, int width);
// Roll about the window centre by the angle the cursor swept around it from
// (startX, startY) to (x, y); false when either point is the exact centre.
bool rollAboutCentre(const ViewAngles& start, int startX, int startY, int x, int y, int width,
                     int height, ViewAngles& result);

// Converts a world direction into the axes the view angles are taken in (the
// current user coordinate system); empty: world.
using AxisConversion = std::function<Qx3DPoint(const Qx3DPoint&)>;

// One trackball step of a drag by (dx, dy): a turn about the screen axis
// perpendicular to the drag, half a turn per shorter client side. False when
// there is no turn (no movement, degenerate orientation).
bool trackballStep(const QxCamera& camera, const ViewAngles& current, int dx, int dy, int width,
                   int height, const AxisConversion& toViewAxes, ViewAngles& result);

// The current orientation turned by `degrees` about its own axis 0 (X), 1 (Y)
// or 2 (Z).
bool turnAboutOwnAxis(const ViewAngles& current, int axis, double degrees, ViewAngles& result);

// The world shift of the view range that makes the scene follow the cursor
// from (startX, startY) to (x, y). In perspective the shift is the drag's share
// of the view window times `perspectiveFactor` (-20 in the editing views, -10
// or -20 in the camera windows); false when the camera gives no eye frame.
bool panStep(const QxCamera& camera, int startX, int startY, int x, int y, int width, int height,
             double perspectiveFactor, Qx3DPoint& shift);

// Moves both corners of a box by d.
void shiftBox(double box[6], const Qx3DPoint& d);

// The wheel zoom about the point under (x, y): shifts `box` (the current view
// range) so that point stays put and returns the new zoom factor (clamped to
// 0.001..100000). A positive delta zooms in; the caller applies any reversal.
double wheelZoom(const QxCamera& camera, double box[6], int delta, int x, int y, int width,
                 int height);

// The radius of the sphere about `centre` through the foot of the
// perpendicular from the centre onto the pick ray under (x, y); false without
// a foot.
bool sphereRadiusAt(const QxCamera& camera, const Qx3DPoint& centre, int x, int y,
                    double& radius);
// The box of the cube inscribed in the sphere.
void sphereFitBox(const Qx3DPoint& centre, double radius, double box[6]);

} // namespace QxNavigation
