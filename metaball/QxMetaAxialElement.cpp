/*
 * Keeps the size of a solid around its local z axis together with the values derived from it, and
 * turns a blend sum into a field contribution. The constructors and the assignment only store
 * sizes, so update has to run before the matrix rows, rounding radius and field box match them;
 * setParameters runs it itself.
 */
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
                                       const QxMetaAxialShape& shape, QxMetaColour8 colour,
                                       QxModelFigure* ownerFigure)
    : QxMetaTurnedElement(kind, kernel, shape.placed, colour, ownerFigure), radius(shape.radius),
      height(shape.height) {
    // Keeps the rounding band within the solid: radius 3, height 4 and corner 5 give a corner of
    // 2.
    corner = std::min({shape.corner, shape.radius, 0.5 * shape.height});
}

QxMetaAxialElement::QxMetaAxialElement(const QxMetaAxialElement& other)
    : QxMetaTurnedElement(other), radius(other.radius), height(other.height),
      corner(other.corner) {
    group = nullptr; // a copy starts without a group
}

QxMetaAxialElement& QxMetaAxialElement::operator=(const QxMetaAxialElement& other) {
    if (this != &other) {
        QxMetaTurnedElement::operator=(other);
        group = nullptr;
        radius = other.radius;
        height = other.height;
        corner = other.corner;
    }
    return *this;
}

void QxMetaAxialElement::setParameters(double radiusValue, double heightValue, double cornerValue,
                                       double angleX, double angleY, double angleZ,
                                       const Qx3DPoint& centrePoint) {
    radius = radiusValue;
    height = heightValue;
    corner = cornerValue;
    place(angleX, angleY, angleZ, centrePoint);
    // The call is virtual, so a kind's own cached values are refreshed too.
    update();
}

Qx3DTMatrix QxMetaAxialElement::localToWorld() const {
    return metaLocalToWorld(angle[0], angle[1], angle[2], centre);
}

void QxMetaAxialElement::update() {
    metaWorldToLocalRows(angle[0], angle[1], angle[2], centre, worldToLocal);
    roundingRadius = corner * metaSurfaceRatio;
    // A zero corner gives an inverse of 0 instead of dividing by zero.
    roundingRadiusInverse = roundingRadius > 0.0 ? 1.0 / roundingRadius : 0.0;
    const Qx3DTMatrix m = localToWorld();
    if (warp == nullptr)
        metaCornerBox(fieldBox, m, radius, radius, 0.5 * height);
    else
        metaWarpedBoxBounds(fieldBox, *warp, m, radius, radius, 0.5 * height);
}

// m acts after the element's own placement. Unlike the field box, this box ignores the warp.
void QxMetaAxialElement::getShapeBox(double box[6], const Qx3DTMatrix& m) const {
    metaCornerBox(box, m * localToWorld(), radius, radius, 0.5 * height);
}

double QxMetaAxialElement::softValue(double s) const {
    // Without a softness shift the kernel can take the squared distance directly: the power 2/3 is
    // the cube root squared. A sum of 1 gives distance 0, a sum of 0 the surface ratio.
    if (std::fabs(softnessComplement) < 5e-05) {
        return weight * falloff->valueOfSquare(falloff->surfaceRatioSquared() *
                                               std::pow(1.0 - s, 2.0 / 3.0));
    }
    const double u = metaSurfaceRatio * std::cbrt(1.0 - s);
    return weight * falloff->value((u - metaSurfaceRatio * softnessComplement) /
                                   std::max(softness, smallestSoftness));
}
