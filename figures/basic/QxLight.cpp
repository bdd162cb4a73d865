#include "figures/basic/QxLight.h"

#include <algorithm>

namespace {

void boxOf(const Qx3DPoint& a, const Qx3DPoint& b, double& maxX, double& maxY, double& maxZ,
           double& minX, double& minY, double& minZ) {
    maxX = std::max(a.x, b.x);
    maxY = std::max(a.y, b.y);
    maxZ = std::max(a.z, b.z);
    minX = std::min(a.x, b.x);
    minY = std::min(a.y, b.y);
    minZ = std::min(a.z, b.z);
}

} // namespace

QxLight::QxLight(std::uint32_t lightColour, double lightPower, const Qx3DPoint& lightPosition,
                 int lightKind)
    : colour(lightColour), power(lightPower), kind(lightKind), position(lightPosition) {}

bool QxLight::transform(const Qx3DTMatrix& m) {
    const Qx3DPoint tip = getTip().transformed(m);
    position = position.transformed(m);
    if (usesDirection())
        direction = tip - position;
    return true;
}

void QxLight::getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                        double& minY, double& minZ, const Qx3DTMatrix& m) const {
    const Qx3DPoint start = position.transformed(m);
    const Qx3DPoint end = usesDirection() ? getTip().transformed(m) : start;
    boxOf(start, end, maxX, maxY, maxZ, minX, minY, minZ);
}

void QxLight::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                             double& minZ) const {
    boxOf(position, usesDirection() ? getTip() : position, maxX, maxY, maxZ, minX, minY, minZ);
}

bool QxLight::setSpotExtent(double value) {
    if (value < 0.0)
        return false;
    spotExtent = value;
    return true;
}
