/*
 * Keeps a block metaball figure's centre, angles, nominal sizes and corner in step with its field
 * element during edits. Parameter edits reach both through setBlockParameters. Matrix edits first
 * withdraw the figure, then transform and transformWithUndo map the half axes of the shown block
 * and hand them to applyAxes, which turns them back into angles and nominal sizes and commits.
 * Rigid moves change only centre and angles. The corner keeps its length throughout.
 */
#pragma once
// Member definitions of QxMetaBlockFigure. Include only in a kind's .cpp,
// with the element, drawer and undo record headers, followed by the explicit
// instantiations of QxMetaKindFigure, QxMetaPlacedKindFigure and
// QxMetaBlockFigure for the kind.

#include "geometry/QxTransforms.h"
#include "metaball/QxMetaBlockFigure.h"
#include "metaball/QxMetaFalloff.h"
#include "metaball/QxMetaPlacedKindFigureImpl.h"

namespace qx_meta_block {

inline constexpr double degreesToRadians = 0.0174532925199433;
// The part of the corner band outside the shown block: 1 - 0.454202018947407.
inline constexpr double bandRatio = 0.545797981052593;

inline Qx3DTMatrix rotationOf(const double angle[3]) {
    Qx3DTMatrix m;
    makeRotationMatrix(m, angle[0] * degreesToRadians, angle[1] * degreesToRadians,
                       angle[2] * degreesToRadians);
    return m;
}

} // namespace qx_meta_block

#define QX_META_BLOCK_TEMPLATE                                                                     \
    template <class Derived, class Element, class Drawer, class UndoRecord>
#define QX_META_BLOCK QxMetaBlockFigure<Derived, Element, Drawer, UndoRecord>

QX_META_BLOCK_TEMPLATE
double QX_META_BLOCK::getShownSize(int axis) const noexcept {
    // The nominal size loses the corner on both sides and regains the part inside the shown
    // surface. For size 10 and corner 2 this is 10 - 4 + 1.817 = 7.817, equal to size - 2 x
    // bandRatio x corner as used below.
    return size[axis] - 2.0 * corner + 2.0 * metaSurfaceRatio * corner;
}

QX_META_BLOCK_TEMPLATE
void QX_META_BLOCK::takeSizes(const Element& element) {
    for (int i = 0; i < 3; ++i)
        size[i] = element.getSize(i);
    corner = element.getCorner();
}

QX_META_BLOCK_TEMPLATE
void QX_META_BLOCK::takeSizes(const Derived& other) {
    const QX_META_BLOCK& source = other;
    for (int i = 0; i < 3; ++i)
        size[i] = source.size[i];
    corner = source.corner;
}

QX_META_BLOCK_TEMPLATE
void QX_META_BLOCK::setBlockParameters(double size0, double size1, double size2, double cornerValue,
                                       double angleX, double angleY, double angleZ,
                                       const Qx3DPoint& point) {
    // The element gets the arguments first; the figure then stores the same arguments, not values
    // read back. Without an element only the figure's copies change.
    if (Element* element = this->getElement())
        element->setParameters(size0, size1, size2, cornerValue, angleX, angleY, angleZ, point);
    size[0] = size0;
    size[1] = size1;
    size[2] = size2;
    corner = cornerValue;
    angle[0] = angleX;
    angle[1] = angleY;
    angle[2] = angleZ;
    centre = point;
}

QX_META_BLOCK_TEMPLATE
void QX_META_BLOCK::pushToElement() {
    if (Element* element = this->getElement())
        element->setParameters(size[0], size[1], size[2], corner, angle[0], angle[1], angle[2],
                               centre);
}

// Takes the new half axes of the shown block relative to the centre, which the caller must already
// have moved. The frame comes from x and z alone, so a tilt of y by a shear is not kept. With
// corner 2, an axis of length 7.817 gives a nominal size of 2 x (7.817 + 1.092) = 17.817.
QX_META_BLOCK_TEMPLATE
void QX_META_BLOCK::applyAxes(const Qx3DPoint& x, const Qx3DPoint& y, const Qx3DPoint& z) {
    const double band = qx_meta_block::bandRatio * corner;
    this->takeFrameAngles(x, z);
    size[0] = 2.0 * (x.length() + band);
    size[1] = 2.0 * (y.length() + band);
    size[2] = 2.0 * (z.length() + band);
    this->resizeWarp(static_cast<float>(size[0] - 2.0 * band),
                     static_cast<float>(size[1] - 2.0 * band),
                     static_cast<float>(size[2] - 2.0 * band));
    if (!this->inChange)
        this->refreshElementWarp();
    this->commitGeometry();
}

QX_META_BLOCK_TEMPLATE
bool QX_META_BLOCK::transform(const Qx3DTMatrix& m) {
    using namespace qx_meta_block;
    using qx_meta_placed::applyLinear;
    this->withdrawIf(this->isRegisteredForGeometry());
    centre = centre.transformed(m);
    const double band = qx_meta_block::bandRatio * corner;
    // Built from the old angles, before applyAxes overwrites them. Only the rotation parts are
    // multiplied, since centre has already taken the translation.
    const Qx3DTMatrix a = multiplyRotationParts(m, rotationOf(angle));
    applyAxes(applyLinear(a, {(size[0] - 2.0 * band) / 2.0, 0, 0}),
              applyLinear(a, {0, (size[1] - 2.0 * band) / 2.0, 0}),
              applyLinear(a, {0, 0, (size[2] - 2.0 * band) / 2.0}));
    return true;
}

QX_META_BLOCK_TEMPLATE
QxUndoRecord* QX_META_BLOCK::transformWithUndo(const Qx3DTMatrix& m) {
    using namespace qx_meta_block;
    using qx_meta_placed::column;
    this->withdrawIf(this->isRegisteredForGeometry());
    // Made before centre, angles or sizes change, so it holds the state to return to.
    auto* record = new UndoRecord(static_cast<Derived&>(*this));
    const double band = qx_meta_block::bandRatio * corner;
    const Qx3DTMatrix o = rotationOf(angle);
    const Qx3DPoint newCentre = centre.transformed(m);
    // The axis ends are mapped as points, which still needs the old centre; subtracting newCentre
    // afterwards cancels the translation.
    const Qx3DPoint x = (centre + column(o, 0) * (size[0] / 2.0 - band)).transformed(m);
    const Qx3DPoint y = (centre + column(o, 1) * (size[1] / 2.0 - band)).transformed(m);
    const Qx3DPoint z = (centre + column(o, 2) * (size[2] / 2.0 - band)).transformed(m);
    centre = newCentre;
    applyAxes(x - newCentre, y - newCentre, z - newCentre);
    return record;
}

// Expects a rotation with a translation: a scale in m would move the centre but leave sizes,
// corner and warp as they were.
QX_META_BLOCK_TEMPLATE
void QX_META_BLOCK::moveRigidly(const Qx3DTMatrix& m) {
    using qx_meta_placed::column;
    this->withdrawIf(this->isRegisteredForGeometry());
    centre = centre.transformed(m);
    const Qx3DTMatrix frame = multiplyRotationParts(m, qx_meta_block::rotationOf(angle));
    this->takeFrameAngles(column(frame, 0), column(frame, 2));
    this->commitGeometry();
}

QX_META_BLOCK_TEMPLATE
void QX_META_BLOCK::turnAbout(const Qx3DTMatrix& r, const Qx3DPoint& pivot) {
    moveRigidly(rotationAboutPivot(r, pivot));
}

#undef QX_META_BLOCK
#undef QX_META_BLOCK_TEMPLATE
