#pragma once
// The 3D cursor as the placement operations read and write it: centre
// (world), rotation angles about x, y, z (radians, makeRotationMatrix) and
// edge lengths along its own axes.

#include "geometry/Qx3DPoint.h"

#include <array>
#include <functional>

struct Qx3DCursorState {
    Qx3DPoint centre{0, 0, 0};
    std::array<double, 3> angles{};
    std::array<double, 3> size{20, 20, 20};

    // The cursor's Z axis (a unit vector in world).
    Qx3DPoint zAxis() const;
    // Centre of the bottom (-Z) and top (+Z) face.
    Qx3DPoint bottomCentre() const { return centre - zAxis() * (size[2] / 2); }
    Qx3DPoint topCentre() const { return centre + zAxis() * (size[2] / 2); }
};

// How a form reaches the view manager's cursor; writing also redraws it.
struct Qx3DCursorAccess {
    std::function<Qx3DCursorState()> read;
    std::function<void(const Qx3DCursorState&)> write;
};
