#include "metaball/QxMetaBoxElement.h"

#include "geometry/QxTransforms.h"
#include "metaball/QxMetaElementValues.h"
#include "metaball/QxMetaFalloff.h"
#include "metaball/QxMetaLocalFrame.h"
#include "metaball/QxMetaWarp.h"

#include <algorithm>
#include <cmath>

namespace {

// The kernel shared by every box element.
constinit const QxMetaCubicFalloff boxFalloff;

// The softness formula never divides by less than this.
constexpr double metaBoxElementSmallestSoftness = 5e-05;

double raisedWidth(double width) {
    // A width that is not a number stays as it is.
    return width < QxMetaBoxElement::minimumWidth ? QxMetaBoxElement::minimumWidth : width;
}

} // namespace

QxMetaBoxElement::QxMetaBoxElement(double softnessValue, double weightValue, double widthX,
                                   double widthY, double widthZ, double cornerValue, double angleX,
                                   double angleY, double angleZ, const Qx3DPoint& centrePoint,
                                   unsigned char red8, unsigned char green8, unsigned char blue8,
                                   QxModelFigure* ownerFigure)
    : weight(weightValue), width{widthX, widthY, widthZ}, angle{angleX, angleY, angleZ},
      centre(centrePoint) {
    requireFiniteMetaValues("box metaball element", {weightValue, softnessValue});
    softness = std::clamp(softnessValue, 0.0, 1.0);
    softnessComplement = 1.0 - softness;
    corner = std::min(cornerValue, 0.5 * std::min({widthX, widthY, widthZ}));
    update();
    owner = ownerFigure;
    red = red8;
    green = green8;
    blue = blue8;
    falloff = &boxFalloff;
}

QxMetaBoxElement::QxMetaBoxElement(const QxMetaBoxElement& other)
    : Qx3DFigure(other), QxMetaElement() {
    copyValues(other);
}

QxMetaBoxElement& QxMetaBoxElement::operator=(const QxMetaBoxElement& other) {
    if (this != &other) {
        Qx3DFigure::operator=(other);
        copyValues(other);
    }
    return *this;
}

void QxMetaBoxElement::copyValues(const QxMetaBoxElement& other) {
    owner = other.owner;
    red = other.red;
    green = other.green;
    blue = other.blue;
    falloff = &boxFalloff;
    group = nullptr; // a copy starts without a group
    weight = other.weight;
    std::copy(other.width, other.width + 3, width);
    corner = other.corner;
    std::copy(other.angle, other.angle + 3, angle);
    softness = other.softness;
    softnessComplement = other.softnessComplement;
    centre = other.centre;
    warp = other.warp;
    update();
}

void QxMetaBoxElement::setParameters(double widthX, double widthY, double widthZ,
                                     double cornerValue, double angleX, double angleY,
                                     double angleZ, const Qx3DPoint& centrePoint) {
    width[0] = widthX;
    width[1] = widthY;
    width[2] = widthZ;
    corner = cornerValue;
    angle[0] = angleX;
    angle[1] = angleY;
    angle[2] = angleZ;
    centre = centrePoint;
    update();
}

bool QxMetaBoxElement::setSoftness(double value) {
    return setMetaSoftness(value, softness, softnessComplement);
}

void QxMetaBoxElement::setWarp(const QxMetaWarp* value) {
    warp = value;
    update();
}

void QxMetaBoxElement::update() {
    for (double& w : width)
        w = raisedWidth(w);
    metaWorldToLocalRows(angle[0], angle[1], angle[2], centre, worldToLocal);

    surfaceCorner = metaSurfaceRatio * corner;
    // A hard box (corner 0) has no band: faces answer through the inner-box test.
    inverseSurfaceCorner = surfaceCorner != 0.0 ? 1.0 / surfaceCorner : 0.0;
    for (int i = 0; i < 3; ++i)
        surfaceHalf[i] = 0.5 * width[i] + (surfaceCorner - corner);

    const Qx3DTMatrix m = metaLocalToWorld(angle[0], angle[1], angle[2], centre);
    if (warp == nullptr) {
        metaCornerBox(fieldBox, m, 0.5 * width[0], 0.5 * width[1], 0.5 * width[2]);
        warpedCentre = centre;
        return;
    }
    metaWarpedBoxBounds(fieldBox, *warp, m, 0.5 * width[0], 0.5 * width[1], 0.5 * width[2]);
    warpedCentre = metaWarpedOrigin(*warp, m);
}

bool QxMetaBoxElement::transform(const Qx3DTMatrix& m) {
    centre = centre.transformed(m);
    update();
    return true;
}

void QxMetaBoxElement::getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ,
                                                 double& minX, double& minY, double& minZ,
                                                 const Qx3DTMatrix& m) const {
    if (warp != nullptr) {
        Qx3DFigure::getTransformedBoundingBox(maxX, maxY, maxZ, minX, minY, minZ, m);
        return;
    }
    double b[6];
    metaCornerBox(b, m * metaLocalToWorld(angle[0], angle[1], angle[2], centre), 0.5 * width[0],
                  0.5 * width[1], 0.5 * width[2]);
    readMetaBox(b, maxX, maxY, maxZ, minX, minY, minZ);
}

void QxMetaBoxElement::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                      double& minY, double& minZ) const {
    readMetaBox(fieldBox, maxX, maxY, maxZ, minX, minY, minZ);
}

bool QxMetaBoxElement::getFieldBounds(double& maxX, double& maxY, double& maxZ, double& minX,
                                      double& minY, double& minZ) const {
    readMetaBox(fieldBox, maxX, maxY, maxZ, minX, minY, minZ);
    return true;
}

double QxMetaBoxElement::evaluate(double wx, double wy, double wz) const {
    const double* t = worldToLocal;
    float q[3] = {static_cast<float>(t[0] * wx + t[1] * wy + t[2] * wz + t[3]),
                  static_cast<float>(t[4] * wx + t[5] * wy + t[6] * wz + t[7]),
                  static_cast<float>(t[8] * wx + t[9] * wy + t[10] * wz + t[11])};
    if (warp != nullptr)
        warp->inverse(q[0], q[1], q[2]);

    double s = 1.0;
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        double d = q[i] + surfaceHalf[i];
        if (d > surfaceCorner) {
            d = surfaceHalf[i] - q[i];
            if (d > surfaceCorner)
                continue;
        }
        const double e = 1.0 - d * inverseSurfaceCorner;
        s -= e * e * e;
        inside = false;
    }
    if (inside)
        return weight;
    if (surfaceCorner == 0.0) {
        // A hard box: on or beyond a face is outside, consistently.
        return 0.0;
    }
    if (s < fieldCutoff)
        return 0.0;
    if (std::fabs(softnessComplement) < 5e-05) {
        return weight * falloff->valueOfSquare(std::pow(1.0 - s, 2.0 / 3.0) *
                                               falloff->surfaceRatioSquared());
    }
    const double u = std::cbrt(1.0 - s) * falloff->surfaceRatio();
    return weight * falloff->value((u - metaSurfaceRatio * softnessComplement) /
                                   std::max(softness, metaBoxElementSmallestSoftness));
}

bool QxMetaBoxElement::getCentre(double& x, double& y, double& z) const {
    x = warpedCentre.x;
    y = warpedCentre.y;
    z = warpedCentre.z;
    return true;
}
