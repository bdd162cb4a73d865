#include "metaball/QxMetaConeElement.h"

#include "metaball/QxMetaFalloff.h"
#include "metaball/QxMetaLocalFrame.h"
#include "metaball/QxMetaWarp.h"

#include <algorithm>
#include <cmath>

namespace {

// The kernel shared by every cone element.
constinit const QxMetaCubicFalloff coneFalloff;

// The softness formula never divides by less than this.
constexpr double smallestSoftness = 5e-05;

double clampedSoftness(double value) {
    if (!(value < 1.0))
        return 1.0; // also not a number
    return value < 0.0 ? 0.0 : value;
}

} // namespace

QxMetaConeElement::QxMetaConeElement(double softnessValue, double weightValue, double radiusValue,
                                     double heightValue, double cornerValue, double angleX,
                                     double angleY, double angleZ, const Qx3DPoint& centrePoint,
                                     unsigned char red8, unsigned char green8, unsigned char blue8,
                                     QxModelFigure* ownerFigure)
    : weight(weightValue), radius(radiusValue), height(heightValue), angle{angleX, angleY, angleZ},
      centre(centrePoint) {
    softness = clampedSoftness(softnessValue);
    softnessComplement = 1.0 - softness;
    corner = std::min({cornerValue, radiusValue, 0.5 * heightValue});
    update();
    owner = ownerFigure;
    red = red8;
    green = green8;
    blue = blue8;
    falloff = &coneFalloff;
}

QxMetaConeElement::QxMetaConeElement(const QxMetaConeElement& other)
    : Qx3DFigure(other), QxMetaElement() {
    copyValues(other);
}

QxMetaConeElement& QxMetaConeElement::operator=(const QxMetaConeElement& other) {
    if (this != &other) {
        Qx3DFigure::operator=(other);
        copyValues(other);
    }
    return *this;
}

void QxMetaConeElement::copyValues(const QxMetaConeElement& other) {
    owner = other.owner;
    red = other.red;
    green = other.green;
    blue = other.blue;
    falloff = &coneFalloff;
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
    update();
}

void QxMetaConeElement::setParameters(double radiusValue, double heightValue, double cornerValue,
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

void QxMetaConeElement::setSoftness(double value) {
    softness = clampedSoftness(value);
    softnessComplement = 1.0 - softness;
}

void QxMetaConeElement::setWarp(const QxMetaWarp* value) {
    warp = value;
    update();
}

Qx3DTMatrix QxMetaConeElement::localToWorld() const {
    return metaLocalToWorld(angle[0], angle[1], angle[2], centre);
}

void QxMetaConeElement::update() {
    metaWorldToLocalRows(angle[0], angle[1], angle[2], centre, worldToLocal);

    roundingRadius = corner * metaSurfaceRatio;
    roundingRadiusInverse = roundingRadius > 0.0 ? 1.0 / roundingRadius : 0.0;
    coreHalfHeight = 0.5 * height - corner + roundingRadius;
    coreBaseRadius = radius - corner + roundingRadius;
    // The unit normal and offset of the core cone's side line in a meridian
    // plane, positive inside.
    const double length = std::hypot(2.0 * coreHalfHeight, coreBaseRadius);
    if (length > 0.0) {
        sideRadial = 2.0 * coreHalfHeight / length;
        sideAxial = coreBaseRadius / length;
        sideOffset = coreHalfHeight * coreBaseRadius / length;
    } else {
        sideRadial = 1.0;
        sideAxial = 0.0;
        sideOffset = 0.0;
    }

    const Qx3DTMatrix m = localToWorld();
    if (warp == nullptr)
        metaCornerBox(fieldBox, m, radius, radius, 0.5 * height);
    else
        metaWarpedBoxBounds(fieldBox, *warp, m, radius, radius, 0.5 * height);
}

bool QxMetaConeElement::transform(const Qx3DTMatrix& m) {
    centre = centre.transformed(m);
    update();
    return true;
}

void QxMetaConeElement::getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ,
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

void QxMetaConeElement::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                       double& minY, double& minZ) const {
    readMetaBox(fieldBox, maxX, maxY, maxZ, minX, minY, minZ);
}

bool QxMetaConeElement::getFieldBounds(double& maxX, double& maxY, double& maxZ, double& minX,
                                       double& minY, double& minZ) const {
    readMetaBox(fieldBox, maxX, maxY, maxZ, minX, minY, minZ);
    return true;
}

double QxMetaConeElement::evaluate(double wx, double wy, double wz) const {
    const double* t = worldToLocal;
    float lx = static_cast<float>(t[0] * wx + t[1] * wy + t[2] * wz + t[3]);
    float ly = static_cast<float>(t[4] * wx + t[5] * wy + t[6] * wz + t[7]);
    float lz = static_cast<float>(t[8] * wx + t[9] * wy + t[10] * wz + t[11]);
    if (warp != nullptr)
        warp->inverse(lx, ly, lz);
    const float squares = lx * lx + ly * ly;
    const double a = static_cast<float>(std::sqrt(squares));
    const double z = lz;

    const double b = sideOffset - z * sideAxial;
    const double side = b - a * sideRadial;
    const double mirror = b + a * sideRadial; // rounds the apex
    const double base = z + coreHalfHeight;

    if (!(roundingRadius > 0.0)) {
        // Without a band (corner 0 or less) the cone is a plain solid.
        return side > 0.0 && mirror > 0.0 && base > 0.0 ? weight : 0.0;
    }

    double s = 1.0;
    bool core = true;
    if (side <= roundingRadius) {
        const double e = 1.0 - side * roundingRadiusInverse;
        s = 1.0 - e * e * e;
        core = false;
    }
    if (!(mirror > roundingRadius)) {
        const double e = 1.0 - mirror * roundingRadiusInverse;
        s -= e * e * e;
        core = false;
    }
    if (!(base > roundingRadius)) {
        const double e = 1.0 - base * roundingRadiusInverse;
        s -= e * e * e;
    } else if (core) {
        return weight;
    }

    if (std::fabs(softnessComplement) < 5e-05) {
        return weight * falloff->valueOfSquare(falloff->surfaceRatioSquared() *
                                               std::pow(1.0 - s, 2.0 / 3.0));
    }
    const double u = metaSurfaceRatio * std::cbrt(1.0 - s);
    return weight * falloff->value((u - metaSurfaceRatio * softnessComplement) /
                                   std::max(softness, smallestSoftness));
}
