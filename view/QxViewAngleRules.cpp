/*
 * Computes the view-angle window's numbers from plain values, with no state kept between calls.
 * Scroll steps work on bar positions, while the wrap functions work on angles; turntableDrag
 * builds on wrapDragAngle, and axisPicture turns three angles into pixel offsets.
 */
#include "view/QxViewAngleRules.h"

#include "view/QxViewAxisProjection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace QxViewAngleRules {

int scrollPosition(int position, ScrollCode code, int trackPosition) {
    switch (code) {
    case ScrollCode::lineUp:
        return position - 1 < -180 ? 180 : position - 1;
    case ScrollCode::lineDown:
        return position + 1 > 180 ? -180 : position + 1;
    case ScrollCode::pageUp:
        return std::max(position - 10, -180);
    case ScrollCode::pageDown:
        return std::min(position + 10, 180);
    case ScrollCode::thumbTrack:
        return trackPosition;
    case ScrollCode::other:
        break;
    }
    return position;
}

double wrapTypedAngle(double degrees) {
    // Both ends stay as typed: 180 and -180 are kept, 190 becomes -170.
    while (degrees > 180.0)
        degrees -= 360.0;
    while (degrees < -180.0)
        degrees += 360.0;
    return degrees;
}

double wrapDragAngle(double degrees) {
    // fmod takes the sign of its first operand, hence the mirrored branches. At the ends the sign
    // flips: 180 gives -180 and -180 gives 180.
    if (degrees >= 0.0)
        return std::fmod(degrees + 180.0, 360.0) - 180.0;
    return std::fmod(degrees - 180.0, -360.0) + 180.0;
}

Angles turntableDrag(const Angles& atPress, int pressX, int pressY, int x, int y) {
    int dx = x - pressX;
    if (atPress.y < -90.0 || atPress.y > 90.0)
        dx = -dx;
    Angles result;
    result.x = 0.0;
    result.y = wrapDragAngle(atPress.y - (y - pressY));
    result.z = wrapDragAngle(atPress.z - dx);
    return result;
}

void axisPicture(const Angles& angles, int width, int height, AxisLine lines[3]) {
    // A 200 x 100 rectangle gives 0.6 * 50 = 30, with labels at 40.
    const double length = 0.6 * std::min(width / 2, height / 2);
    const double labelDistance = length + 10.0;
    for (int axis = 0; axis < 3; ++axis) {
        const auto [right, up, depth] = projectViewAxis(axis, angles.x, angles.y, angles.z);
        AxisLine& line = lines[axis];
        line.dx = static_cast<int>(length * right);
        line.dy = static_cast<int>(-length * up);
        // The small tolerance keeps an axis lying in the picture plane solid despite rounding.
        line.dotted = depth < -0.00001;
        line.labelX = labelDistance * right;
        line.labelY = -labelDistance * up;
    }
}

} // namespace QxViewAngleRules
