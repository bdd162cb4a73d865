/*
 * Turns moving, scaling and rotating into new angles, radius and height, while the corner stays as
 * it was. Both transform methods map the shown half axes and hand the images to applyAxes, which
 * adds the hidden band back, resizes the warp and commits. turnAbout changes only centre and
 * angles and commits by itself. In all three the withdrawal comes before the first changed value
 * and the commit comes last. setShapeParameters and pushToElement write to the element without
 * such a bracket.
 */
#pragma once
// Member definitions of QxMetaConeCylinderFigure. Include only in a kind's
// .cpp, with the element, drawer and undo record headers, followed by the
// explicit instantiations of QxMetaKindFigure, QxMetaPlacedKindFigure and
// QxMetaConeCylinderFigure.

#include "geometry/QxTransforms.h"
#include "metaball/QxMetaConeCylinderFigure.h"
#include "metaball/QxMetaFalloff.h"
#include "metaball/QxMetaLocalFrame.h"
#include "metaball/QxMetaPlacedKindFigureImpl.h"

#include <algorithm>
#include <cmath>

namespace qx_meta_cone_cylinder {

// The part of the corner band outside the shown shape: 1 - 0.454202018947407.
inline constexpr double bandRatio = 0.545797981052593;

} // namespace qx_meta_cone_cylinder

// Both macros are undefined at the end of the header, so they do not reach the including .cpp.
#define QX_META_CC_TEMPLATE template <class Derived, class Element, class Drawer, class UndoRecord>
#define QX_META_CC QxMetaConeCylinderFigure<Derived, Element, Drawer, UndoRecord>

QX_META_CC_TEMPLATE
double QX_META_CC::getRoundingRadius() const noexcept {
    return metaSurfaceRatio * corner;
}

QX_META_CC_TEMPLATE
double QX_META_CC::getVisibleRadius() const noexcept {
    // With radius 10 and corner 2 this is 10 - 2 + 0.9084 = 8.9084, so the band hides 1.0916.
    return radius - corner + metaSurfaceRatio * corner;
}

QX_META_CC_TEMPLATE
double QX_META_CC::getVisibleHeight() const noexcept {
    return height - 2.0 * corner + 2.0 * metaSurfaceRatio * corner;
}

QX_META_CC_TEMPLATE
Qx3DTMatrix QX_META_CC::getPlacement() const {
    return metaLocalToWorld(angle[0], angle[1], angle[2], centre);
}

QX_META_CC_TEMPLATE
void QX_META_CC::takeSizes(const Element& element) {
    radius = element.getRadius();
    height = element.getHeight();
    corner = element.getCorner();
}

QX_META_CC_TEMPLATE
void QX_META_CC::takeSizes(const Derived& other) {
    // Reads through this base, which holds the sizes; the other figure's centre and angles are not
    // taken here.
    const QX_META_CC& source = other;
    radius = source.radius;
    height = source.height;
    corner = source.corner;
}

QX_META_CC_TEMPLATE
void QX_META_CC::setShapeParameters(const Qx3DPoint& point, double radiusValue, double heightValue,
                                    double cornerValue, double angleX, double angleY,
                                    double angleZ) {
    // Without an element the figure's copies are still set, and pushToElement can write them
    // later.
    if (Element* element = this->getElement())
        element->setParameters(radiusValue, heightValue, cornerValue, angleX, angleY, angleZ,
                               point);
    radius = radiusValue;
    height = heightValue;
    corner = cornerValue;
    angle[0] = angleX;
    angle[1] = angleY;
    angle[2] = angleZ;
    centre = point;
}

QX_META_CC_TEMPLATE
void QX_META_CC::pushToElement() {
    if (Element* element = this->getElement())
        element->setParameters(radius, height, corner, angle[0], angle[1], angle[2], centre);
}

QX_META_CC_TEMPLATE
void QX_META_CC::applyAxes(const Qx3DPoint& x, const Qx3DPoint& z, double shownRadius) {
    const double band = qx_meta_cone_cylinder::bandRatio * corner;
    this->takeFrameAngles(x, z);
    // Only the shown part scales, the band is added back unscaled. Radius 10, height 20 and corner
    // 2 give half axes of 8.9084; doubled to 17.8168 they make radius 18.9084, not 20, and height
    // 37.8168.
    radius = shownRadius + band;
    height = 2.0 * (z.length() + band);
    const auto across = static_cast<float>(2.0 * (radius - band));
    this->resizeWarp(across, across, static_cast<float>(height - 2.0 * band));
    if (!this->inChange)
        this->refreshElementWarp();
    this->commitGeometry();
}

QX_META_CC_TEMPLATE
bool QX_META_CC::transform(const Qx3DTMatrix& m) {
    using qx_meta_placed::applyLinear;
    this->withdrawIf(this->isRegisteredForGeometry());
    centre = centre.transformed(m);
    const double band = qx_meta_cone_cylinder::bandRatio * corner;
    // The centre has already moved, but only rotation parts are multiplied, so the translation in
    // getPlacement() does not enter the half axes.
    const Qx3DTMatrix a = multiplyRotationParts(m, getPlacement());
    const Qx3DPoint x = applyLinear(a, {radius - band, 0, 0});
    const Qx3DPoint y = applyLinear(a, {0, radius - band, 0});
    const Qx3DPoint z = applyLinear(a, {0, 0, height / 2.0 - band});
    applyAxes(x, z, std::min(x.length(), y.length()));
    return true;
}

QX_META_CC_TEMPLATE
QxUndoRecord* QX_META_CC::transformWithUndo(const Qx3DTMatrix& m) {
    using qx_meta_placed::column;
    this->withdrawIf(this->isRegisteredForGeometry());
    // Built before centre and sizes change; later, undo would bring back the new state.
    auto* record = new UndoRecord(static_cast<Derived&>(*this));
    const double band = qx_meta_cone_cylinder::bandRatio * corner;
    const double inner = radius - band;
    const Qx3DTMatrix o = getPlacement();
    const Qx3DPoint newCentre = centre.transformed(m);
    // Subtracting the moved centre takes the translation out and leaves a vector from the new
    // centre.
    const Qx3DPoint x = (centre + column(o, 0) * inner).transformed(m) - newCentre;
    const Qx3DPoint y = (centre + column(o, 1) * inner).transformed(m) - newCentre;
    const Qx3DPoint z = (centre + column(o, 2) * (height / 2.0 - band)).transformed(m) - newCentre;
    centre = newCentre;
    // The axis whose length changed more wins; a tie takes y.
    const double lx = x.length();
    const double ly = y.length();
    // With inner 5, images of 10 and 6 give 10; images of 10 and 0 both changed by 5, so the tie
    // gives 0.
    applyAxes(x, z, std::fabs(lx - inner) > std::fabs(ly - inner) ? lx : ly);
    return record;
}

QX_META_CC_TEMPLATE
void QX_META_CC::turnAbout(const Qx3DTMatrix& r, const Qx3DPoint& pivot) {
    using qx_meta_placed::column;
    this->withdrawIf(this->isRegisteredForGeometry());
    centre = centre.transformed(rotationAboutPivot(r, pivot));
    const Qx3DTMatrix frame = multiplyRotationParts(r, getPlacement());
    // A rotation keeps lengths, so only directions are read, and sizes and warp stay untouched.
    this->takeFrameAngles(column(frame, 0), column(frame, 2));
    this->commitGeometry();
}

#undef QX_META_CC
#undef QX_META_CC_TEMPLATE
