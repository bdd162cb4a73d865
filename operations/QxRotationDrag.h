#pragma once
// One step of a rotation drag shared by Move and Rotate: the view turns the
// drag into angles (about the axis of the manipulator part under the mouse
// when one is highlighted: the XY plane and the Z axis turn about Z, and so
// on), which are composed after the rotation at the drag's start.

#include "geometry/Qx3DPoint.h"
#include "interfaces/QxInteractionHandler.h"

class QxInteractionView;

// The total rotation (radians, Rz·Ry·Rx, each angle in [−π, π]) after the
// drag from `press` through `previous` to `current`, about `pivot` (given
// to the view as it is), starting from `start`. `handle` is the
// highlighted manipulator part or -1.
Qx3DPoint rotationDragAngles(QxInteractionView& view, int handle, const QxMousePoint& press,
                             const QxMousePoint& current, const QxMousePoint& previous,
                             const Qx3DPoint& pivot, const Qx3DPoint& start);
