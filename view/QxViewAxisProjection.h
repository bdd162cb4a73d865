#pragma once
// A coordinate axis as the view-angle pictures draw it: the unit axis turned
// by the three view angles (degrees), split into its right and up parts on
// the picture and its part towards the viewer.

#include <cmath>
#include <numbers>

struct QxProjectedAxis {
    double right;
    double up;
    double towardsViewer;
};

// Axis 0 is x, 1 y, 2 z.
inline QxProjectedAxis projectViewAxis(int axis, double angle1, double angle2, double angle3) {
    const double radians = std::numbers::pi / 180.0;
    const double ax = -angle1 * radians;
    const double ay = -angle2 * radians;
    const double az = -angle3 * radians;
    const double d = axis == 0 ? 1.0 : 0.0;
    const double e = axis == 1 ? 1.0 : 0.0;
    const double f = axis == 2 ? 1.0 : 0.0;
    const double l = d * std::cos(az) - e * std::sin(az);
    const double h = d * std::sin(az) + e * std::cos(az);
    const double t = f * std::cos(ay) - l * std::sin(ay);
    return {h * std::cos(ax) - t * std::sin(ax), h * std::sin(ax) + t * std::cos(ax),
            f * std::sin(ay) + l * std::cos(ay)};
}
