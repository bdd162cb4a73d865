#include "metaball/QxMetaEllipsoidElement.h"

#include "metaball/QxMetaElementValues.h"
#include "metaball/QxMetaFalloff.h"
#include "metaball/QxMetaLocalFrame.h"
#include "metaball/QxMetaWarp.h"

#include <algorithm>
#include <cmath>

namespace {

// The kernel shared by every ellipsoid element.
constinit const QxMetaCubicFalloff ellipsoidFalloff;

constexpr double smallestRadius = 5e-05;
// The softness formula never divides by less than this.
constexpr double smallestSoftness = 5e-05;

// u^n for the exponents 2..12, by squaring: several times faster than pow.
double integerPower(double u, std::uint32_t n) {
    double result = 1.0;
    double base = u;
    while (n != 0) {
        if (n & 1u)
            result *= base;
        base *= base;
        n >>= 1;
    }
    return result;
}

} // namespace

QxMetaEllipsoidElement::QxMetaEllipsoidElement(double weightValue, double rx, double ry, double rz,
                                               std::uint32_t ex, std::uint32_t ey,
                                               std::uint32_t ez, double ax, double ay, double az,
                                               double softnessValue, const Qx3DPoint& centrePoint,
                                               unsigned char red8, unsigned char green8,
                                               unsigned char blue8, QxModelFigure* ownerFigure)
    : weight(weightValue), radius{rx, ry, rz}, exponent{ex, ey, ez}, angleX(ax), angleY(ay),
      angleZ(az), centre(centrePoint) {
    requireFiniteMetaValues("ellipsoid metaball element", {weightValue, softnessValue});
    setSoftness(softnessValue);
    owner = ownerFigure;
    red = red8;
    green = green8;
    blue = blue8;
    falloff = &ellipsoidFalloff;
    update();
}

QxMetaEllipsoidElement::QxMetaEllipsoidElement(const QxMetaEllipsoidElement& other)
    : Qx3DFigure(other), QxMetaElement() {
    copyValues(other);
}

QxMetaEllipsoidElement& QxMetaEllipsoidElement::operator=(const QxMetaEllipsoidElement& other) {
    if (this != &other) {
        Qx3DFigure::operator=(other);
        copyValues(other);
    }
    return *this;
}

void QxMetaEllipsoidElement::copyValues(const QxMetaEllipsoidElement& other) {
    weight = other.weight;
    std::copy(other.radius, other.radius + 3, radius);
    std::copy(other.exponent, other.exponent + 3, exponent);
    angleX = other.angleX;
    angleY = other.angleY;
    angleZ = other.angleZ;
    softness = other.softness;
    softnessComplement = other.softnessComplement;
    owner = other.owner;
    red = other.red;
    green = other.green;
    blue = other.blue;
    centre = other.centre;
    warp = other.warp;
    falloff = &ellipsoidFalloff;
    update();
}

bool QxMetaEllipsoidElement::setSoftness(double value) {
    return setMetaSoftness(value, softness, softnessComplement);
}

void QxMetaEllipsoidElement::setParameters(double rx, double ry, double rz, std::uint32_t ex,
                                           std::uint32_t ey, std::uint32_t ez, double ax,
                                           double ay, double az, const Qx3DPoint& centrePoint) {
    radius[0] = rx;
    radius[1] = ry;
    radius[2] = rz;
    exponent[0] = ex;
    exponent[1] = ey;
    exponent[2] = ez;
    angleX = ax;
    angleY = ay;
    angleZ = az;
    centre = centrePoint;
    update();
}

void QxMetaEllipsoidElement::setWarp(const QxMetaWarp* value) {
    warp = value;
    update();
}

Qx3DTMatrix QxMetaEllipsoidElement::getPlacement() const {
    return metaLocalToWorld(angleX, angleY, angleZ, centre);
}

void QxMetaEllipsoidElement::update() {
    for (std::uint32_t& e : exponent)
        e = std::clamp<std::uint32_t>(e, 2, 12); // a negative signed value reads huge: 12
    for (double& r : radius) {
        if (!(r >= smallestRadius))
            r = smallestRadius; // also NaN
    }
    plainEllipsoid = exponent[0] == 2 && exponent[1] == 2 && exponent[2] == 2;
    if (!plainEllipsoid)
        powerScale = metaSurfaceRatioSquared;

    double rows[12];
    metaWorldToLocalRows(angleX, angleY, angleZ, centre, rows);
    const Qx3DTMatrix placement = getPlacement();
    double box[6];
    if (warp == nullptr) {
        // Scaled into the frame where the influence region is the unit box.
        for (int i = 0; i < 12; ++i)
            worldToLocal[i] = static_cast<float>(rows[i] / radius[i / 4]);
        metaCornerBox(box, placement, radius[0], radius[1], radius[2]);
        warpedCentre = centre;
    } else {
        // evaluate divides by the radii after unwarping.
        for (int i = 0; i < 12; ++i)
            worldToLocal[i] = static_cast<float>(rows[i]);
        metaWarpedBoxBounds(box, *warp, placement, radius[0], radius[1], radius[2]);
        // The warped local origin placed with the rotation, so the seed lies
        // inside the warped shape whatever the angles.
        warpedCentre = metaWarpedOrigin(*warp, placement);
    }
    for (int k = 0; k < 6; ++k)
        fieldBounds[k] = static_cast<float>(box[k]);
}

bool QxMetaEllipsoidElement::transform(const Qx3DTMatrix& m) {
    centre = centre.transformed(m);
    update();
    return true;
}

void QxMetaEllipsoidElement::getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ,
                                                       double& minX, double& minY, double& minZ,
                                                       const Qx3DTMatrix& m) const {
    if (warp != nullptr) {
        Qx3DFigure::getTransformedBoundingBox(maxX, maxY, maxZ, minX, minY, minZ, m);
        return;
    }
    double box[6];
    metaCornerBox(box, m * getPlacement(), radius[0], radius[1], radius[2]);
    readMetaBox(box, maxX, maxY, maxZ, minX, minY, minZ);
}

void QxMetaEllipsoidElement::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                            double& minY, double& minZ) const {
    maxX = fieldBounds[0];
    maxY = fieldBounds[1];
    maxZ = fieldBounds[2];
    minX = fieldBounds[3];
    minY = fieldBounds[4];
    minZ = fieldBounds[5];
}

bool QxMetaEllipsoidElement::getFieldBounds(double& maxX, double& maxY, double& maxZ, double& minX,
                                            double& minY, double& minZ) const {
    getBoundingBox(maxX, maxY, maxZ, minX, minY, minZ);
    return true;
}

double QxMetaEllipsoidElement::evaluate(double x, double y, double z) const {
    const float* w = worldToLocal;
    float l[3] = {static_cast<float>(w[0] * x + w[1] * y + w[2] * z + w[3]),
                  static_cast<float>(w[4] * x + w[5] * y + w[6] * z + w[7]),
                  static_cast<float>(w[8] * x + w[9] * y + w[10] * z + w[11])};
    if (warp != nullptr) {
        warp->inverse(l[0], l[1], l[2]);
        for (int k = 0; k < 3; ++k)
            l[k] = static_cast<float>(l[k] / radius[k]);
    }
    double a;
    if (plainEllipsoid) {
        a = double(l[0]) * l[0] + double(l[1]) * l[1] + double(l[2]) * l[2];
    } else {
        a = 0.0;
        for (int k = 0; k < 3; ++k) {
            const double u = std::fabs(double(l[k])) / metaSurfaceRatio;
            a += integerPower(u, exponent[k]);
        }
        a *= powerScale;
    }
    if (!(a <= 1.0))
        return 0.0; // outside the influence region, or NaN
    if (std::fabs(softnessComplement) < 5e-05)
        return falloff->valueOfSquare(a) * weight;
    const double t = (std::sqrt(a) - softnessComplement * metaSurfaceRatio) /
                     std::max(softness, smallestSoftness);
    return falloff->value(t) * weight;
}

bool QxMetaEllipsoidElement::getCentre(double& x, double& y, double& z) const {
    x = warpedCentre.x;
    y = warpedCentre.y;
    z = warpedCentre.z;
    return true;
}
