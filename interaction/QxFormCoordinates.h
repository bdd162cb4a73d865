#pragma once
// Option forms show and take coordinates in the current user coordinate
// system, stored as single-precision values. They ask for the current system
// at every conversion, so they follow a change of it while they are open.

#include "document/QxUserCoordinateSystem.h"
#include "geometry/Qx3DPoint.h"

#include <array>
#include <functional>

// The current user coordinate system; null (or an empty function) means World.
using QxCurrentSystem = std::function<const QxUserCoordinateSystem*()>;
// Three shown values (x, y, z).
using QxFloat3 = std::array<float, 3>;

namespace QxFormCoordinates {

QxFloat3 toFloats(const Qx3DPoint& p);
Qx3DPoint toPoint(const QxFloat3& f);
// World point or direction to shown values and back.
QxFloat3 shownPoint(const QxCurrentSystem& system, const Qx3DPoint& world);
Qx3DPoint worldPoint(const QxCurrentSystem& system, const QxFloat3& shown);
QxFloat3 shownVector(const QxCurrentSystem& system, const Qx3DPoint& world);
Qx3DPoint worldVector(const QxCurrentSystem& system, const QxFloat3& shown);

} // namespace QxFormCoordinates

// Where an operation's option window opens (global pixels); the operation
// sets it from the view manager before the window is made.
struct QxOptionWindowPlace {
    int x = 0;
    int y = 0;
};
