#include "interaction/QxFormCoordinates.h"

namespace QxFormCoordinates {
namespace {

const QxUserCoordinateSystem* current(const QxCurrentSystem& system) {
    return system ? system() : nullptr;
}

} // namespace

QxFloat3 toFloats(const Qx3DPoint& p) {
    return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
}

Qx3DPoint toPoint(const QxFloat3& f) { return {double(f[0]), double(f[1]), double(f[2])}; }

QxFloat3 shownPoint(const QxCurrentSystem& system, const Qx3DPoint& world) {
    Qx3DPoint p = world;
    QxUcs::worldToUcs(current(system), p);
    return toFloats(p);
}

Qx3DPoint worldPoint(const QxCurrentSystem& system, const QxFloat3& shown) {
    Qx3DPoint p = toPoint(shown);
    QxUcs::ucsToWorld(current(system), p);
    return p;
}

QxFloat3 shownVector(const QxCurrentSystem& system, const Qx3DPoint& world) {
    Qx3DPoint v = world;
    QxUcs::worldToUcsVector(current(system), v);
    return toFloats(v);
}

Qx3DPoint worldVector(const QxCurrentSystem& system, const QxFloat3& shown) {
    Qx3DPoint v = toPoint(shown);
    QxUcs::ucsToWorldVector(current(system), v);
    return v;
}

} // namespace QxFormCoordinates
