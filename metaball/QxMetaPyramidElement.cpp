#include "metaball/QxMetaPyramidElement.h"

#include "geometry/QxTransforms.h"
#include "metaball/QxMetaElementValues.h"
#include "metaball/QxMetaFalloff.h"
#include "metaball/QxMetaLocalFrame.h"
#include "metaball/QxMetaWarp.h"

#include <algorithm>
#include <cmath>

namespace {

// The kernel shared by every pyramid element.
constinit const QxMetaCubicFalloff pyramidFalloff;

// The softness formula never divides by less than this.
constexpr double smallestSoftness = 5e-05;

double raisedSize(double size) {
    // A size that is not a number stays as it is.
    return size < QxMetaPyramidElement::minimumSize ? QxMetaPyramidElement::minimumSize : size;
}

} // namespace

QxMetaPyramidElement::QxMetaPyramidElement(double softnessValue, double weightValue,
                                           double bottomWidthValue, double bottomHeightValue,
                                           double heightValue, double cornerValue,
                                           double angleXValue, double angleYValue,
                                           double angleZValue, const Qx3DPoint& centrePoint,
                                           unsigned char red8, unsigned char green8,
                                           unsigned char blue8, QxModelFigure* ownerFigure)
    : weight(weightValue), bottomWidth(bottomWidthValue), bottomHeight(bottomHeightValue),
      height(heightValue), angleX(angleXValue), angleY(angleYValue), angleZ(angleZValue),
      centre(centrePoint) {
    requireFiniteMetaValues("pyramid metaball element", {weightValue, softnessValue});
    softness = std::clamp(softnessValue, 0.0, 1.0);
    softnessComplement = 1.0 - softness;
    const double halfSmallest = 0.5 * std::min({bottomWidth, bottomHeight, height});
    corner = std::min(cornerValue, halfSmallest);
    update();
    owner = ownerFigure;
    red = red8;
    green = green8;
    blue = blue8;
    falloff = &pyramidFalloff;
}

void QxMetaPyramidElement::setParameters(double bottomWidthValue, double bottomHeightValue,
                                         double heightValue, double cornerValue, double angleXValue,
                                         double angleYValue, double angleZValue,
                                         const Qx3DPoint& centrePoint) {
    bottomWidth = bottomWidthValue;
    bottomHeight = bottomHeightValue;
    height = heightValue;
    corner = cornerValue;
    angleX = angleXValue;
    angleY = angleYValue;
    angleZ = angleZValue;
    centre = centrePoint;
    update();
}

bool QxMetaPyramidElement::setSoftness(double value) {
    return setMetaSoftness(value, softness, softnessComplement);
}

void QxMetaPyramidElement::setWarp(const QxMetaWarp* value) {
    warp = value;
    update();
}

Qx3DTMatrix QxMetaPyramidElement::localToWorld() const {
    return metaLocalToWorld(angleX, angleY, angleZ, centre);
}

void QxMetaPyramidElement::update() {
    bottomWidth = raisedSize(bottomWidth);
    bottomHeight = raisedSize(bottomHeight);
    height = raisedSize(height);

    metaWorldToLocalRows(angleX, angleY, angleZ, centre, worldToLocal);

    roundingRadius = corner * metaSurfaceRatio;
    roundingRadiusInverse = roundingRadius != 0.0 ? 1.0 / roundingRadius : 0.0;
    coreHalfWidth = 0.5 * bottomWidth - corner + roundingRadius;
    coreHalfDepth = 0.5 * bottomHeight - corner + roundingRadius;
    coreHalfHeight = 0.5 * height - corner + roundingRadius;
    const double halfBase[2] = {coreHalfWidth, coreHalfDepth};
    for (int k = 0; k < 2; ++k) {
        // The unit normal and offset of the line from the base edge to the apex.
        const double length = std::hypot(2.0 * coreHalfHeight, halfBase[k]);
        if (length > 0.0) {
            sideRadial[k] = 2.0 * coreHalfHeight / length;
            sideAxial[k] = halfBase[k] / length;
            sideOffset[k] = coreHalfHeight * halfBase[k] / length;
        } else {
            sideRadial[k] = 1.0;
            sideAxial[k] = 0.0;
            sideOffset[k] = 0.0;
        }
    }

    const Qx3DTMatrix m = localToWorld();
    if (warp == nullptr) {
        metaCornerBox(box, m, 0.5 * bottomWidth, 0.5 * bottomHeight, 0.5 * height);
        warpedCentre = centre;
        return;
    }
    metaWarpedBoxBounds(box, *warp, m, 0.5 * bottomWidth, 0.5 * bottomHeight, 0.5 * height);
    warpedCentre = metaWarpedOrigin(*warp, m);
}

bool QxMetaPyramidElement::transform(const Qx3DTMatrix& m) {
    centre = centre.transformed(m);
    update();
    return true;
}

void QxMetaPyramidElement::getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ,
                                                     double& minX, double& minY, double& minZ,
                                                     const Qx3DTMatrix& m) const {
    if (warp != nullptr) {
        Qx3DFigure::getTransformedBoundingBox(maxX, maxY, maxZ, minX, minY, minZ, m);
        return;
    }
    double b[6];
    metaCornerBox(b, multiplyAffine(m, localToWorld()), 0.5 * bottomWidth, 0.5 * bottomHeight,
                  0.5 * height);
    readMetaBox(b, maxX, maxY, maxZ, minX, minY, minZ);
}

void QxMetaPyramidElement::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                          double& minY, double& minZ) const {
    readMetaBox(box, maxX, maxY, maxZ, minX, minY, minZ);
}

bool QxMetaPyramidElement::getFieldBounds(double& maxX, double& maxY, double& maxZ, double& minX,
                                          double& minY, double& minZ) const {
    getBoundingBox(maxX, maxY, maxZ, minX, minY, minZ);
    return true;
}

double QxMetaPyramidElement::evaluate(double wx, double wy, double wz) const {
    const double* t = worldToLocal;
    float lx = static_cast<float>(t[0] * wx + t[1] * wy + t[2] * wz + t[3]);
    float ly = static_cast<float>(t[4] * wx + t[5] * wy + t[6] * wz + t[7]);
    float lz = static_cast<float>(t[8] * wx + t[9] * wy + t[10] * wz + t[11]);
    if (warp != nullptr) {
        warp->inverse(lx, ly, lz);
    }
    const double x = lx;
    const double y = ly;
    const double z = lz;
    const double xBase = sideOffset[0] - z * sideAxial[0];
    const double yBase = sideOffset[1] - z * sideAxial[1];
    const double distances[5] = {xBase + x * sideRadial[0], xBase - x * sideRadial[0],
                                 yBase + y * sideRadial[1], yBase - y * sideRadial[1],
                                 z + coreHalfHeight};
    if (!(roundingRadius > 0.0)) {
        // Without a band (corner 0 or less) the pyramid is a plain solid.
        for (double d : distances) {
            if (!(d > 0.0)) {
                return 0.0;
            }
        }
        return weight;
    }
    double s = 1.0;
    bool core = true;
    for (double d : distances) {
        if (d <= roundingRadius) {
            const double f = 1.0 - d * roundingRadiusInverse;
            s -= f * f * f;
            core = false;
        }
    }
    if (s < fieldCutoff) {
        return 0.0;
    }
    if (core) {
        return weight;
    }
    if (std::fabs(softnessComplement) < 5e-05) {
        return weight * falloff->valueOfSquare(falloff->surfaceRatioSquared() *
                                               std::pow(1.0 - s, 2.0 / 3.0));
    }
    const double r =
        falloff->surfaceRatio() * std::cbrt(1.0 - s) - metaSurfaceRatio * softnessComplement;
    return weight * falloff->value(r / std::max(softness, smallestSoftness));
}

bool QxMetaPyramidElement::getCentre(double& x, double& y, double& z) const {
    x = warpedCentre.x;
    y = warpedCentre.y;
    z = warpedCentre.z;
    return true;
}
