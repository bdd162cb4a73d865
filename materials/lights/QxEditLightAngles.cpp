/*
 * Converts between the edit light's two angles, its direction vector and a mouse point. A drag
 * goes from editLightAnglesAtPoint to editLightDirection and, when the light is fixed in the
 * world, on through carryEditLightDirection.
 */
#include "materials/lights/QxEditLightAngles.h"

#include "geometry/QxCamera.h"
#include "geometry/QxTransforms.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double editLightRadiansPerDegree = std::numbers::pi / 180.0;
constexpr double editLightDegreesPerRadian = 180.0 / std::numbers::pi;
// The program's geometric tolerance.
constexpr double editLightCentreTolerance = 0.00005;

} // namespace

Qx3DPoint editLightDirection(double angleY, double angleZ) {
    Qx3DTMatrix m;
    makeRotationMatrix(m, 0.0, angleY * editLightRadiansPerDegree,
                       angleZ * editLightRadiansPerDegree);
    return Qx3DPoint(m(0, 0), m(1, 0), m(2, 0));
}

void editLightAnglesAtPoint(int x, int y, int width, int height, double& angleY, double& angleZ) {
    const int hx = width / 2;
    const int hy = height / 2;
    const double dx = x - hx;
    // Client y grows downwards, so it is flipped to make up positive.
    const double dy = (height - hy) - y;
    const double r = std::sqrt(dx * dx + dy * dy);
    if (r <= editLightCentreTolerance || hx <= 0 || hy <= 0) {
        angleZ = 0.0;
        angleY = -90.0;
        return;
    }
    // acos yields 0 to 180 only; the sign of dy supplies the lower half.
    angleZ = std::acos(std::clamp(dx / r, -1.0, 1.0)) * editLightDegreesPerRadian;
    if (dy < 0)
        angleZ = -angleZ;
    // In a 200 × 100 area the point (150, 50) gives dx 50, dy 0 and e 0.5, hence Z 0 and Y −45.
    const double ex = dx / hx;
    const double ey = dy / hy;
    const double e = std::sqrt(ex * ex + ey * ey);
    angleY = -90.0 * (1.0 - std::min(e, 1.0));
}

Qx3DPoint carryEditLightDirection(const Qx3DTMatrix& m, const Qx3DPoint& direction) {
    return direction.transformed(m) - Qx3DPoint(0, 0, 0).transformed(m);
}
