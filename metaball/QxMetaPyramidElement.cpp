/*
 * Computes the field of a pyramid at a world point. update turns the sizes and corner into a core
 * pyramid and face coefficients, and evaluate takes the point into local space, measures it
 * against five faces and subtracts a cubic falloff for each near one. evaluate reads only the
 * derived values, so update must run after a size or corner changes.
 */
#include "metaball/QxMetaPyramidElement.h"

#include "geometry/QxTransforms.h"
#include "metaball/QxMetaElementValues.h"
#include "metaball/QxMetaFalloff.h"
#include "metaball/QxMetaLocalFrame.h"

#include <cmath>

namespace {

// The kernel shared by every pyramid element.
constinit const QxMetaCubicFalloff pyramidFalloff;

} // namespace

QxMetaPyramidElement::QxMetaPyramidElement(const QxMetaBlockShape& shape, QxMetaColour8 colour,
                                           QxModelFigure* ownerFigure)
    : QxMetaBlockElement("pyramid metaball element", pyramidFalloff, shape, colour, ownerFigure) {
    update();
}

void QxMetaPyramidElement::update() {
    QxMetaBlockElement::update();
    roundingRadius = corner * metaSurfaceRatio;
    roundingRadiusInverse = roundingRadius != 0.0 ? 1.0 / roundingRadius : 0.0;
    // With size 4 and corner 1 this is 1 plus the rounding radius, so the base's full-weight zone
    // starts 1 from the origin, exactly one corner inside the nominal face.
    coreHalfWidth = 0.5 * size[0] - corner + roundingRadius;
    coreHalfDepth = 0.5 * size[1] - corner + roundingRadius;
    coreHalfHeight = 0.5 * size[2] - corner + roundingRadius;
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
}

void QxMetaPyramidElement::getShapeBox(double box[6], const Qx3DTMatrix& m) const {
    metaCornerBox(box, multiplyAffine(m, localToWorld()), 0.5 * size[0], 0.5 * size[1],
                  0.5 * size[2]);
}

double QxMetaPyramidElement::evaluate(double wx, double wy, double wz) const {
    float lx;
    float ly;
    float lz;
    toLocal(wx, wy, wz, lx, ly, lz);
    const double x = lx;
    const double y = ly;
    const double z = lz;
    // Distances are positive inside; opposite side faces share the height term and differ in the
    // sign of x or y.
    const double xBase = sideOffset[0] - z * sideAxial[0];
    const double yBase = sideOffset[1] - z * sideAxial[1];
    const double distances[5] = {xBase + x * sideRadial[0], xBase - x * sideRadial[0],
                                 yBase + y * sideRadial[1], yBase - y * sideRadial[1],
                                 z + coreHalfHeight};
    if (!(roundingRadius > 0.0)) {
        // Without a band (corner 0 or less) the pyramid is a plain solid.
        for (double d : distances) {
            // Negated so that a NaN distance counts as outside.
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
            // Halfway through the band f is 0.5 and the face takes 0.125 off s; two such faces
            // leave 0.75. At distance 0 one face alone brings s to 0.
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
    return softValue(s);
}
