#include "metaball/QxMetaAxialElement.h"

#include "metaball/QxMetaElementValues.h"
#include "metaball/QxMetaFalloff.h"
#include "metaball/QxMetaLocalFrame.h"
#include "metaball/QxMetaWarp.h"

#include <algorithm>
#include <cmath>

namespace {

// The softness formula never divides by less than this.
constexpr double smallestSoftness = 5e-05;

} // namespace

QxMetaAxialElement::QxMetaAxialElement(const char* kind, const QxMetaFalloff& kernel,
                                       double weightValue, double softnessValue, double radiusValue,
                                       double heightValue, double cornerValue, double angleX,
                                       double angleY, double angleZ, const Qx3DPoint& centrePoint,
                                       unsigned char red8, unsigned char green8,
                                       unsigned char blue8, QxModelFigure* ownerFigure)
    : weight(weightValue), radius(radiusValue), height(heightValue), angle{angleX, angleY, angleZ},
      centre(centrePoint) {
    requireFiniteMetaValues(kind, {weightValue, softnessValue});
    setMetaSoftness(softnessValue, softness, softnessComplement);
    corner = std::min({cornerValue, radiusValue, 0.5 * heightValue});
    owner = ownerFigure;
    red = red8;
    green = green8;
    blue = blue8;
    falloff = &kernel;
}

QxMetaAxialElement::QxMetaAxialElement(const QxMetaAxialElement& other)
    : Qx3DFigure(other), QxMetaElement() {
    copyValues(other);
}

QxMetaAxialElement& QxMetaAxialElement::operator=(const QxMetaAxialElement& other) {
    if (this != &other) {
        Qx3DFigure::operator=(other);
        copyValues(other);
    }
    return *this;
}

void QxMetaAxialElement::copyValues(const QxMetaAxialElement& other) {
    owner = other.owner;
    red = other.red;
    green = other.green;
    blue = other.blue;
    falloff = other.falloff;
    group = nullptr; // a copy starts without a group
    weight = other.weight;
    radius = other.radius;
    height = other.height;
    corner = other.corner;
    std::copy(other.angle, other.angle + 3, angle);
    softness = other.softness;
    softnessComplement = other.softnessComplement;
    centre = other.centre;
    warp = other.warp;
}

void QxMetaAxialElement::setParameters(double radiusValue, double heightValue, double cornerValue,
                                       double angleX, double angleY, double angleZ,
                                       const Qx3DPoint& centrePoint) {
    radius = radiusValue;
    height = heightValue;
    corner = cornerValue;
    angle[0] = angleX;
    angle[1] = angleY;
    angle[2] = angleZ;
    centre = centrePoint;
    update();
}

bool QxMetaAxialElement::setWeight(double value) {
    if (!std::isfinite(value))
        return false;
    weight = value;
    return true;
}

bool QxMetaAxialElement::setSoftness(double value) {
    return setMetaSoftness(value, softness, softnessComplement);
}

void QxMetaAxialElement::setWarp(const QxMetaWarp* value) {
    warp = value;
    update();
}

Qx3DTMatrix QxMetaAxialElement::localToWorld() const {
    return metaLocalToWorld(angle[0], angle[1], angle[2], centre);
}

void QxMetaAxialElement::update() {
    metaWorldToLocalRows(angle[0], angle[1], angle[2], centre, worldToLocal);
    roundingRadius = corner * metaSurfaceRatio;
    roundingRadiusInverse = roundingRadius > 0.0 ? 1.0 / roundingRadius : 0.0;
    const Qx3DTMatrix m = localToWorld();
    if (warp == nullptr)
        metaCornerBox(fieldBox, m, radius, radius, 0.5 * height);
    else
        metaWarpedBoxBounds(fieldBox, *warp, m, radius, radius, 0.5 * height);
}

bool QxMetaAxialElement::transform(const Qx3DTMatrix& m) {
    centre = centre.transformed(m);
    update();
    return true;
}

void QxMetaAxialElement::getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ,
                                                   double& minX, double& minY, double& minZ,
                                                   const Qx3DTMatrix& m) const {
    if (warp != nullptr) {
        Qx3DFigure::getTransformedBoundingBox(maxX, maxY, maxZ, minX, minY, minZ, m);
        return;
    }
    double b[6];
    metaCornerBox(b, m * localToWorld(), radius, radius, 0.5 * height);
    readMetaBox(b, maxX, maxY, maxZ, minX, minY, minZ);
}

void QxMetaAxialElement::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                        double& minY, double& minZ) const {
    readMetaBox(fieldBox, maxX, maxY, maxZ, minX, minY, minZ);
}

bool QxMetaAxialElement::getFieldBounds(double& maxX, double& maxY, double& maxZ, double& minX,
                                        double& minY, double& minZ) const {
    readMetaBox(fieldBox, maxX, maxY, maxZ, minX, minY, minZ);
    return true;
}

void QxMetaAxialElement::toLocal(double wx, double wy, double wz, float& lx, float& ly,
                                 float& lz) const {
    const double* t = worldToLocal;
    lx = static_cast<float>(t[0] * wx + t[1] * wy + t[2] * wz + t[3]);
    ly = static_cast<float>(t[4] * wx + t[5] * wy + t[6] * wz + t[7]);
    lz = static_cast<float>(t[8] * wx + t[9] * wy + t[10] * wz + t[11]);
    if (warp != nullptr)
        warp->inverse(lx, ly, lz);
}

double QxMetaAxialElement::softValue(double s) const {
    if (std::fabs(softnessComplement) < 5e-05) {
        return weight * falloff->valueOfSquare(falloff->surfaceRatioSquared() *
                                               std::pow(1.0 - s, 2.0 / 3.0));
    }
    const double u = metaSurfaceRatio * std::cbrt(1.0 - s);
    return weight * falloff->value((u - metaSurfaceRatio * softnessComplement) /
                                   std::max(softness, smallestSoftness));
}
