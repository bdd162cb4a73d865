#pragma once
// What a step of a measuring operation asks its operation to show: the
// temporary marks of the views, drawn in red.

#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DSegment.h"

#include <vector>

struct QxMeasureMarks {
    // The temporary figures are cleared before the marks below are added.
    bool clearFirst = false;
    std::vector<Qx3DSegment> segments;
    std::vector<Qx3DPoint> points;
    // The operation's rubber band goes.
    bool removeBand = false;
    // The angle is computed from the points.
    bool compute = false;
    // Something changed: the views are redrawn.
    bool changed = false;
};

// The packed colour of the marks (red 255).
inline constexpr unsigned int measureMarkColour = 0x0000FF;
