#pragma once
// Screen geometry shared by the axis manipulators: a constant pixel size, the
// origin's pixel and each axis turned into view coordinates with the camera's
// view angles, and the line drawing on top of the scene.

#include "geometry/Qx3DPoint.h"

#include <cstdint>
#include <vector>

class QxCamera;
class QxInteractionView;
class QxUserCoordinates;

namespace QxManipulatorGeometry {

// Packed colours (red in the low byte).
constexpr std::uint32_t rgb(int r, int g, int b) {
    return static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) |
           (static_cast<std::uint32_t>(b) << 16);
}
constexpr std::uint32_t xAxisColour = rgb(255, 100, 100);
constexpr std::uint32_t yAxisColour = rgb(100, 255, 100);
constexpr std::uint32_t zAxisColour = rgb(100, 100, 255);
constexpr std::uint32_t edgeColour = rgb(255, 255, 255);
constexpr std::uint32_t highlightColour = rgb(255, 255, 0);

// The user coordinate conversions of the view's document; null (the
// identity) without a view manager.
const QxUserCoordinates* userCoordinatesOf(const QxInteractionView* view);

// Pixels within which an axis line is hit.
constexpr double axisHitDistance = 5.0;
// |depth| of an axis pointing at (or away from) the viewer, and of one lying
// in the screen plane.
constexpr double endOnDepth = 0.997;
constexpr double sideOnDepth = 0.003;

// Axis length in pixels: the shorter viewport side / 12.5, at least 12.
double pixelSize(int viewportWidth, int viewportHeight);

// A direction in user coordinates turned into view coordinates by the
// camera's view angles: x right, y up on screen, z towards the viewer.
Qx3DPoint toViewDirection(const QxCamera& camera, const Qx3DPoint& userDirection);

struct Axis {
    // View-coordinate direction: screen components and depth (larger nearer).
    double sx = 0.0, sy = 0.0, depth = 0.0;
    // Tip in client pixels (y down).
    double tipX = 0.0, tipY = 0.0;
};

struct Projection {
    double size = 0.0;
    double originX = 0.0, originY = 0.0;
    std::vector<Axis> axes;
};

// The origin (user coordinates; null conversions: the identity) and the axes
// as the camera shows them.
Projection project(const QxCamera& camera, const QxUserCoordinates* coordinates,
                   const Qx3DPoint& origin, const Qx3DPoint* axes, int axisCount);

// Distance from (px, py) to the segment a-b (to its nearer end when the foot
// falls outside it).
double distanceToSegment(double px, double py, double ax, double ay, double bx, double by);
// Inside or on the border of the triangle a, b, c.
bool insideTriangle(double px, double py, double ax, double ay, double bx, double by, double cx,
                    double cy);

// A line between two pixels with its colour and depth key.
struct Line {
    double x0, y0, x1, y1;
    std::uint32_t colour;
    double key;
};

// A pixel unprojected with the current GL matrices just behind the near plane.
Qx3DPoint unprojectPixel(double x, double y);

} // namespace QxManipulatorGeometry
