/*
 * Keeps a block's sizes, corner and placement together with the values derived from them: the
 * world-to-local rows, the field box and the warped centre. update recomputes these, so it must
 * run after a change to a size, an angle, the centre or the warp; setParameters does this itself.
 * softValue turns a band sum into the weighted field contribution.
 */
#include "metaball/QxMetaBlockElement.h"

#include "metaball/QxMetaElementValues.h"
#include "metaball/QxMetaFalloff.h"
#include "metaball/QxMetaLocalFrame.h"
#include "metaball/QxMetaWarp.h"

#include <algorithm>
#include <cmath>

namespace {

// The softness formula never divides by less than this.
constexpr double metaBlockSmallestSoftness = 5e-05;

double raisedBlockSize(double size) {
    // A size that is not a number stays as it is.
    return size < QxMetaBlockElement::minimumSize ? QxMetaBlockElement::minimumSize : size;
}

} // namespace

QxMetaBlockElement::QxMetaBlockElement(const char* kind, const QxMetaFalloff& kernel,
                                       const QxMetaBlockShape& shape, QxMetaColour8 colour,
                                       QxModelFigure* ownerFigure)
    : QxMetaTurnedElement(kind, kernel, shape.placed, colour, ownerFigure), size{shape.size[0],
                                                                                 shape.size[1],
                                                                                 shape.size[2]} {
    // Sizes 4, 6 and 2 limit the corner to 1, so the bands of opposite faces cannot overlap.
    corner = std::min(shape.corner, 0.5 * std::min({shape.size[0], shape.size[1], shape.size[2]}));
}

void QxMetaBlockElement::setParameters(double size0, double size1, double size2, double cornerValue,
                                       double angleX, double angleY, double angleZ,
                                       const Qx3DPoint& centrePoint) {
    size[0] = size0;
    size[1] = size1;
    size[2] = size2;
    corner = cornerValue;
    place(angleX, angleY, angleZ, centrePoint);
    update();
}

Qx3DTMatrix QxMetaBlockElement::localToWorld() const {
    return metaLocalToWorld(angle[0], angle[1], angle[2], centre);
}

void QxMetaBlockElement::update() {
    // Must come first, since the boxes below are built from half of these sizes.
    for (double& s : size)
        s = raisedBlockSize(s);
    metaWorldToLocalRows(angle[0], angle[1], angle[2], centre, worldToLocal);

    const Qx3DTMatrix m = localToWorld();
    if (warp == nullptr) {
        metaCornerBox(fieldBox, m, 0.5 * size[0], 0.5 * size[1], 0.5 * size[2]);
        warpedCentre = centre;
        return;
    }
    metaWarpedBoxBounds(fieldBox, *warp, m, 0.5 * size[0], 0.5 * size[1], 0.5 * size[2]);
    warpedCentre = metaWarpedOrigin(*warp, m);
}

bool QxMetaBlockElement::getCentre(double& x, double& y, double& z) const {
    x = warpedCentre.x;
    y = warpedCentre.y;
    z = warpedCentre.z;
    return true;
}

double QxMetaBlockElement::softValue(double s) const {
    // With almost no complement the shift below vanishes, and the squared argument can be passed
    // directly: s = 0.875 gives 0.125^(2/3) = 0.25 times the squared ratio. s must not exceed 1,
    // as pow would return NaN for a negative base.
    if (std::fabs(softnessComplement) < 5e-05) {
        return weight * falloff->valueOfSquare(std::pow(1.0 - s, 2.0 / 3.0) *
                                               falloff->surfaceRatioSquared());
    }
    // u is 0 at s = 1, equals the kernel's surface ratio at s = 0 and grows as s falls further.
    const double u = std::cbrt(1.0 - s) * falloff->surfaceRatio();
    return weight * falloff->value((u - metaSurfaceRatio * softnessComplement) /
                                   std::max(softness, metaBlockSmallestSoftness));
}
