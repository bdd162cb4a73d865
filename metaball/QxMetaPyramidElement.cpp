#include "metaball/QxMetaPyramidElement.h"

#include "geometry/QxGeometryConstants.h"
#include "geometry/QxTransforms.h"
#include "metaball/QxMetaFalloff.h"
#include "metaball/QxMetaWarp.h"

#include <algorithm>
#include <cmath>

namespace {

// The kernel shared by every pyramid element.
constinit const QxMetaCubicFalloff pyramidFalloff;

constexpr double degreesToRadians = 0.0174532925199433;
// The softness formula never divides by less than this.
constexpr double smallestSoftness = 5e-05;

double raisedSize(double size) {
    // A size that is not a number stays as it is.
    return size < QxMetaPyramidElement::minimumSize ? QxMetaPyramidElement::minimumSize : size;
}

// Extends the box (maximum x, y, z, minimum x, y, z) by p.
void extendBox(double* box, const Qx3DPoint& p) {
    box[0] = std::max(box[0], p.x);
    box[1] = std::max(box[1], p.y);
    box[2] = std::max(box[2], p.z);
    box[3] = std::min(box[3], p.x);
    box[4] = std::min(box[4], p.y);
    box[5] = std::min(box[5], p.z);
}

void resetBox(double* box) {
    box[0] = box[1] = box[2] = -emptyBoxValue;
    box[3] = box[4] = box[5] = emptyBoxValue;
}

// The box of the eight corners (+-a, +-b, +-c) mapped by m.
void cornerBox(double* box, const Qx3DTMatrix& m, double a, double b, double c) {
    resetBox(box);
    for (int i = 0; i < 8; ++i) {
        const Qx3DPoint p((i & 1) ? a : -a, (i & 2) ? b : -b, (i & 4) ? c : -c);
        extendBox(box, p.transformed(m));
    }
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

void QxMetaPyramidElement::setSoftness(double value) {
    softness = std::clamp(value, 0.0, 1.0);
    softnessComplement = 1.0 - softness;
}

void QxMetaPyramidElement::setWarp(const QxMetaWarp* value) {
    warp = value;
    update();
}

Qx3DTMatrix QxMetaPyramidElement::localToWorld() const {
    Qx3DTMatrix rotation;
    makeRotationMatrix(rotation, angleX * degreesToRadians, angleY * degreesToRadians,
                       angleZ * degreesToRadians);
    Qx3DTMatrix translation;
    makeTranslationMatrix(translation, centre.x, centre.y, centre.z);
    return multiplyAffine(translation, rotation);
}

void QxMetaPyramidElement::update() {
    bottomWidth = raisedSize(bottomWidth);
    bottomHeight = raisedSize(bottomHeight);
    height = raisedSize(height);

    Qx3DTMatrix inverseRotation;
    makeInverseRotationMatrix(inverseRotation, angleX * degreesToRadians, angleY * degreesToRadians,
                              angleZ * degreesToRadians);
    const double* r = inverseRotation.data();
    for (int row = 0; row < 3; ++row) {
        const double* rr = r + 4 * row;
        worldToLocal[4 * row] = rr[0];
        worldToLocal[4 * row + 1] = rr[1];
        worldToLocal[4 * row + 2] = rr[2];
        worldToLocal[4 * row + 3] = -(rr[0] * centre.x + rr[1] * centre.y + rr[2] * centre.z);
    }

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
        cornerBox(box, m, 0.5 * bottomWidth, 0.5 * bottomHeight, 0.5 * height);
        warpedCentre = centre;
        return;
    }
    // Sample the faces of the stored local box through the warp: 11 x 11 on the
    // end faces, the interior rows only on the side faces.
    const double a = std::fabs(0.5 * bottomWidth);
    const double b = std::fabs(0.5 * bottomHeight);
    const double c = std::fabs(0.5 * height);
    const double da = a / 5.0;
    const double db = b / 5.0;
    const double dc = c / 5.0;
    resetBox(box);
    auto sample = [&](double sx, double sy, double sz) {
        float p[3] = {static_cast<float>(sx), static_cast<float>(sy), static_cast<float>(sz)};
        warp->forward(p[0], p[1], p[2]);
        extendBox(box, Qx3DPoint(p[0], p[1], p[2]).transformed(m));
    };
    for (int i = 0; i <= 10; ++i) {
        for (int j = 0; j <= 10; ++j) {
            sample(-a + i * da, -b + j * db, -c);
            sample(-a + i * da, -b + j * db, c);
        }
    }
    for (int i = 0; i <= 10; ++i) {
        for (int j = 1; j <= 9; ++j) {
            sample(-a, -b + i * db, -c + j * dc);
            sample(a, -b + i * db, -c + j * dc);
            sample(-a + j * da, -b, -c + i * dc);
            sample(-a + j * da, b, -c + i * dc);
        }
    }
    float ox = 0.0f;
    float oy = 0.0f;
    float oz = 0.0f;
    warp->forward(ox, oy, oz);
    warpedCentre = Qx3DPoint(ox, oy, oz).transformed(m);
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
    cornerBox(b, multiplyAffine(m, localToWorld()), 0.5 * bottomWidth, 0.5 * bottomHeight,
              0.5 * height);
    maxX = b[0];
    maxY = b[1];
    maxZ = b[2];
    minX = b[3];
    minY = b[4];
    minZ = b[5];
}

void QxMetaPyramidElement::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                          double& minY, double& minZ) const {
    maxX = box[0];
    maxY = box[1];
    maxZ = box[2];
    minX = box[3];
    minY = box[4];
    minZ = box[5];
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
