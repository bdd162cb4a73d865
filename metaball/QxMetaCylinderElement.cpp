#include "metaball/QxMetaCylinderElement.h"

#include "geometry/QxSobolSequence.h"
#include "metaball/QxMetaFalloff.h"
#include "metaball/QxMetaLocalFrame.h"
#include "metaball/QxMetaWarp.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The kernel shared by every cylinder element.
constinit const QxMetaCubicFalloff cylinderFalloff;

// The softness formula never divides by less than this.
constexpr double smallestSoftness = 5e-05;

double clampedSoftness(double value) {
    if (!(value < 1.0))
        return 1.0; // also not a number
    return value < 0.0 ? 0.0 : value;
}

} // namespace

QxMetaCylinderElement::QxMetaCylinderElement(double weightValue, double softnessValue,
                                             double radiusValue, double heightValue,
                                             double cornerValue, double angleX, double angleY,
                                             double angleZ, const Qx3DPoint& centrePoint, bool top,
                                             bool bottom, unsigned char red8, unsigned char green8,
                                             unsigned char blue8, QxModelFigure* ownerFigure)
    : weight(weightValue), radius(radiusValue), height(heightValue), angle{angleX, angleY, angleZ},
      capTop(top), capBottom(bottom), centre(centrePoint) {
    softness = clampedSoftness(softnessValue);
    softnessComplement = 1.0 - softness;
    corner = std::min({cornerValue, radiusValue, 0.5 * heightValue});
    falloff = &cylinderFalloff;
    update();
    owner = ownerFigure;
    red = red8;
    green = green8;
    blue = blue8;
}

QxMetaCylinderElement::QxMetaCylinderElement(const QxMetaCylinderElement& other)
    : Qx3DFigure(other), QxMetaElement() {
    copyValues(other);
}

QxMetaCylinderElement& QxMetaCylinderElement::operator=(const QxMetaCylinderElement& other) {
    if (this != &other) {
        Qx3DFigure::operator=(other);
        copyValues(other);
    }
    return *this;
}

void QxMetaCylinderElement::copyValues(const QxMetaCylinderElement& other) {
    owner = other.owner;
    red = other.red;
    green = other.green;
    blue = other.blue;
    falloff = &cylinderFalloff;
    group = nullptr; // a copy starts without a group
    weight = other.weight;
    radius = other.radius;
    height = other.height;
    corner = other.corner;
    std::copy(other.angle, other.angle + 3, angle);
    softness = other.softness;
    softnessComplement = other.softnessComplement;
    centre = other.centre;
    capTop = other.capTop;
    capBottom = other.capBottom;
    warp = other.warp;
    update();
}

void QxMetaCylinderElement::setParameters(double radiusValue, double heightValue,
                                          double cornerValue, double angleX, double angleY,
                                          double angleZ, const Qx3DPoint& centrePoint) {
    radius = radiusValue;
    height = heightValue;
    corner = cornerValue;
    angle[0] = angleX;
    angle[1] = angleY;
    angle[2] = angleZ;
    centre = centrePoint;
    update();
}

void QxMetaCylinderElement::setSoftness(double value) {
    softness = clampedSoftness(value);
    softnessComplement = 1.0 - softness;
}

void QxMetaCylinderElement::setWarp(const QxMetaWarp* value) {
    warp = value;
    update();
}

Qx3DTMatrix QxMetaCylinderElement::localToWorld() const {
    return metaLocalToWorld(angle[0], angle[1], angle[2], centre);
}

void QxMetaCylinderElement::update() {
    roundingRadius = metaSurfaceRatio * corner;
    roundingRadiusInverse = roundingRadius > 0.0 ? 1.0 / roundingRadius : 0.0;
    coreHalfHeight = roundingRadius + (0.5 * height - corner);
    coreRadius = roundingRadius + (radius - corner);
    cavityRadius = coreRadius - 2.0 * roundingRadius;
    cavityHalfHeight = coreHalfHeight - roundingRadius;
    metaWorldToLocalRows(angle[0], angle[1], angle[2], centre, worldToLocal);

    const Qx3DTMatrix m = localToWorld();
    if (warp == nullptr)
        metaCornerBox(fieldBox, m, radius, radius, 0.5 * height);
    else
        metaWarpedBoxBounds(fieldBox, *warp, m, radius, radius, 0.5 * height);
}

bool QxMetaCylinderElement::transform(const Qx3DTMatrix& m) {
    centre = centre.transformed(m);
    update();
    return true;
}

void QxMetaCylinderElement::getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ,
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

void QxMetaCylinderElement::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                           double& minY, double& minZ) const {
    readMetaBox(fieldBox, maxX, maxY, maxZ, minX, minY, minZ);
}

bool QxMetaCylinderElement::getFieldBounds(double& maxX, double& maxY, double& maxZ, double& minX,
                                           double& minY, double& minZ) const {
    readMetaBox(fieldBox, maxX, maxY, maxZ, minX, minY, minZ);
    return true;
}

double QxMetaCylinderElement::evaluate(double wx, double wy, double wz) const {
    const double* t = worldToLocal;
    float lx = static_cast<float>(t[0] * wx + t[1] * wy + t[2] * wz + t[3]);
    float ly = static_cast<float>(t[4] * wx + t[5] * wy + t[6] * wz + t[7]);
    float lz = static_cast<float>(t[8] * wx + t[9] * wy + t[10] * wz + t[11]);
    if (warp != nullptr)
        warp->inverse(lx, ly, lz);
    const float squares = lx * lx + ly * ly;
    const double rho = static_cast<float>(std::sqrt(squares));
    const double z = lz;
    const bool closed = capTop && capBottom;

    if (!(roundingRadius > 0.0)) {
        // Without a band (corner 0 or less): a closed cylinder is a plain
        // solid; a tube's wall and plates have no thickness.
        if (!closed)
            return 0.0;
        return rho < coreRadius && std::fabs(z) < coreHalfHeight ? weight : 0.0;
    }
    const double g = roundingRadius;
    const double gInverse = roundingRadiusInverse;

    double f = 1.0;
    bool inside = true;
    double d = coreRadius - rho;
    if (d <= g) {
        const double a = 1.0 - d * gInverse;
        f = 1.0 - a * a * a;
        inside = false;
    }
    d = coreHalfHeight - z;
    if (d > g)
        d = coreHalfHeight + z;
    if (d <= g) {
        const double b = 1.0 - d * gInverse;
        f -= b * b * b;
        inside = false;
    }

    if (closed) {
        if (inside)
            return weight;
    } else {
        // The hollow of a tube, bounded by the wall's inside and by a plate
        // at each capped end.
        double hollow = 1.0;
        bool hit = false;
        d = cavityRadius - rho;
        if (d <= g) {
            const double u = 1.0 - d * gInverse;
            hollow = 1.0 - u * u * u;
            hit = true;
        }
        if (capTop) {
            d = cavityHalfHeight - z;
            if (d <= g) {
                const double v = 1.0 - d * gInverse;
                hollow -= v * v * v;
                hit = true;
            }
        }
        if (capBottom) {
            d = cavityHalfHeight + z;
            if (d <= g) {
                const double w = 1.0 - d * gInverse;
                hollow -= w * w * w;
                hit = true;
            }
        }
        if (!hit) {
            f -= 8.0; // deep inside the hollow: twice the band away from the wall
        } else {
            const double p = std::cbrt(1.0 - hollow);
            if (p - 1.0 > 1.0) {
                if (inside)
                    return weight;
            } else {
                const double q = 2.0 - p;
                f -= q * q * q;
            }
        }
    }

    if (std::fabs(softnessComplement) < 5e-05) {
        return weight * falloff->valueOfSquare(std::pow(1.0 - f, 2.0 / 3.0) *
                                               falloff->surfaceRatioSquared());
    }
    const double u = std::cbrt(1.0 - f) * metaSurfaceRatio;
    return weight * falloff->value((u - metaSurfaceRatio * softnessComplement) /
                                   std::max(softness, smallestSoftness));
}

bool QxMetaCylinderElement::getCentre(double& x, double& y, double& z) const {
    if (capTop && capBottom)
        return QxMetaElement::getCentre(x, y, z);
    const double theta = 2.0 * std::numbers::pi * double(nextSobolSample1());
    const double middle = radius - corner;
    float p[3] = {static_cast<float>(middle * std::cos(theta)),
                  static_cast<float>(middle * std::sin(theta)), 0.0f};
    if (warp != nullptr)
        warp->forward(p[0], p[1], p[2]);
    const Qx3DPoint w = Qx3DPoint(p[0], p[1], p[2]).transformed(localToWorld());
    x = w.x;
    y = w.y;
    z = w.z;
    return true;
}
