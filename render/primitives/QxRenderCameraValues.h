#pragma once
// What the render scene needs of the render camera: the image extents, the
// four corner rays, the projection to pixels and the depth convention that
// orders the screen grid. Pixel coordinates: x right, y down, (0, 0) at the
// top-left corner; the window is 0..W x 0..H.
//
// Depth: Z is the undivided third coordinate of the projection, growing with
// distance from the eye; every corner ray starts at the same Z (the front
// plane), and the near value is minus that Z. The corner depth coefficients are
// the change of Z per corner-0 length along each corner's direction, so that
// Z changes by w(u, v) / k per unit of distance along the normalised primary
// ray whose direction is k corner-0 lengths long.

#include "geometry/Qx3DSegment.h"

#include <array>

class QxCamera;

struct QxRenderCameraValues {
    std::array<double, 4> cornerDepth = {};
    // Left, right, bottom, top.
    std::array<double, 4> window = {};
    // Row by row; world point to homogeneous pixel coordinates.
    std::array<double, 16> projection = {};
    double nearValue = 0.0;
    // Corner 0 at pixel (0, 0), 1 at (W, 0), 2 at (0, H), 3 at (W, H).
    std::array<Qx3DSegment, 4> cornerRays;
    double width = 1.0;
    double height = 1.0;
};

// The values of a camera whose viewport is the image.
QxRenderCameraValues makeRenderCameraValues(const QxCamera& camera);
