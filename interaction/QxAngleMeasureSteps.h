#pragma once
// The clicks of the angle measurement. The angle lies between a = P3 - P1
// and b = P4 - P2 (world points):
// - three points: the vertex (P1 = P2), then the end of each arm;
// - two normals: at each of two clicked points the surface normal there;
// - two segments: the start and end of the first, then of the second.
// Each step returns the marks its operation shows.

#include "geometry/Qx3DPoint.h"
#include "interaction/QxMeasureMarks.h"

class QxAngleMeasureSteps {
public:
    // A clicked point p with the surface normal there, already scaled to the
    // length it is drawn with (used in the normals mode only).
    QxMeasureMarks click(int mode, const Qx3DPoint& p, const Qx3DPoint& scaledNormal);
    // The right button: the last point is given back where the mode allows.
    QxMeasureMarks stepBack(int mode);
    // The mode changes from `from` to `to`: the points already given keep
    // their meaning when the new mode has a use for them, otherwise the
    // measurement starts over.
    QxMeasureMarks changeMode(int from, int to);
    // Where the rubber band to the mouse starts while a point is awaited;
    // false when no band is drawn.
    bool bandOrigin(int mode, Qx3DPoint& origin) const;

    Qx3DPoint firstVector() const { return p3 - p1; }
    Qx3DPoint secondVector() const { return p4 - p2; }

    // 0 to 3: how many points of the current measurement are given.
    int state = 0;
    Qx3DPoint p1, p2, p3, p4;

private:
    // The first arm (P1, P3 and the segment between) shown alone again.
    QxMeasureMarks firstArmAgain() const;
};
