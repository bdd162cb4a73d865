/*
 * Moves a figure's placement (centre, three angles in degrees, sizes) between the figure's own
 * fields and its element. Both takeValues overloads fill the fields, and pushToElement sends them
 * on. An edit such as moveCentre withdraws the figure, changes the fields and ends in
 * commitGeometry, which pushes and re-adds at once. While inChange is set, the fields run ahead of
 * the element until endChange catches up.
 */
#pragma once
// Member definitions of QxMetaPlacedKindFigure. Include only in a kind's
// .cpp (or a family's Impl header), with the element, drawer and undo record
// headers, followed by the explicit instantiations for the kind.

#include "figures/core/QxPointwiseTransform.h"
#include "geometry/QxRotationAngles.h"
#include "metaball/QxMetaKindFigureImpl.h"
#include "metaball/QxMetaPlacedKindFigure.h"

#include <numbers>

namespace qx_meta_placed {

// Rounded to 15 digits, so a product with it can differ in the last bits from a division by
// degree.
inline constexpr double radiansToDegrees = 57.2957795130823;
inline constexpr double degree = std::numbers::pi / 180.0;

inline Qx3DPoint column(const Qx3DTMatrix& m, int k) {
    return {m(0, k), m(1, k), m(2, k)};
}

// The linear part of m applied to v, element by element.
inline Qx3DPoint applyLinear(const Qx3DTMatrix& m, const Qx3DPoint& v) {
    return {m(0, 0) * v.x + m(0, 1) * v.y + m(0, 2) * v.z,
            m(1, 0) * v.x + m(1, 1) * v.y + m(1, 2) * v.z,
            m(2, 0) * v.x + m(2, 1) * v.y + m(2, 2) * v.z};
}

// The linear part of m applied to v, as the difference of two images.
inline Qx3DPoint linearImage(const Qx3DTMatrix& m, const Qx3DPoint& v) {
    // Subtracting the origin's image cancels the translation, but a large one costs digits: near
    // 1e6 a double resolves only about 1e-10.
    return Qx3DPoint(v).transformed(m) - Qx3DPoint(0, 0, 0).transformed(m);
}

} // namespace qx_meta_placed

#define QX_META_PLACED_TEMPLATE                                                                    \
    template <class Derived, class Element, class Drawer, class UndoRecord>
#define QX_META_PLACED QxMetaPlacedKindFigure<Derived, Element, Drawer, UndoRecord>

QX_META_PLACED_TEMPLATE
void QX_META_PLACED::takeValues(Element& element) {
    // Rebinds the element to this figure, whichever figure it named as owner before.
    element.owner = this;
    centre = element.getCentrePoint();
    angle[0] = element.getAngleX();
    angle[1] = element.getAngleY();
    angle[2] = element.getAngleZ();
    takeSizes(element);
}

QX_META_PLACED_TEMPLATE
void QX_META_PLACED::takeValues(const Derived& other) {
    const QX_META_PLACED& source = other;
    centre = source.centre;
    for (int i = 0; i < 3; ++i)
        angle[i] = source.angle[i];
    takeSizes(other);
}

QX_META_PLACED_TEMPLATE
void QX_META_PLACED::endChange() {
    if (!this->inChange)
        return;
    this->inChange = false;
    // The warp and the element's values change only between this withdrawal and the re-adding
    // below.
    this->withdrawIf(this->isRegistered());
    this->refreshElementWarp(); // a resize during the drag may have replaced the warp
    pushToElement();
    this->readdIf(this->isRegistered());
}

QX_META_PLACED_TEMPLATE
QxUndoRecord* QX_META_PLACED::deform(const QxPointwiseTransform& pointwise) {
    // Built before the transform, while the figure still holds its old values. The caller receives
    // the raw pointer and with it the record.
    auto* record = new UndoRecord(static_cast<Derived&>(*this));
    Qx3DTMatrix m;
    pointwise.getMatrix(m, 0);
    this->transform(m);
    return record;
}

QX_META_PLACED_TEMPLATE
void QX_META_PLACED::commitGeometry() {
    // Ten moves inside one drag therefore cost a single push and re-add, made by endChange.
    if (!this->inChange) {
        pushToElement();
        this->readdIf(this->isRegisteredForGeometry());
    }
}

QX_META_PLACED_TEMPLATE
void QX_META_PLACED::takeFrameAngles(const Qx3DPoint& x, const Qx3DPoint& z) {
    double ax = 0.0;
    double ay = 0.0;
    double az = 0.0;
    getFrameRotationAngles(x, z, ax, ay, az);
    angle[0] = ax * qx_meta_placed::radiansToDegrees;
    angle[1] = ay * qx_meta_placed::radiansToDegrees;
    angle[2] = az * qx_meta_placed::radiansToDegrees;
}

QX_META_PLACED_TEMPLATE
void QX_META_PLACED::takeRoundFrameAngles(const Qx3DPoint& x, const Qx3DPoint& z,
                                          bool collapsedGivesZero) {
    double ax = 0.0;
    double ay = 0.0;
    double az = 0.0;
    // A failed call leaves the old angles in place, unless collapsedGivesZero is set and an axis
    // is shorter than 1e-9. takeFrameAngles has no such test and overwrites them regardless.
    if (getFrameRotationAngles(x, z, ax, ay, az) ||
        (collapsedGivesZero && (x.length() < 1e-9 || z.length() < 1e-9))) {
        angle[0] = ax / qx_meta_placed::degree;
        angle[1] = ay / qx_meta_placed::degree;
        angle[2] = az / qx_meta_placed::degree;
    }
}

QX_META_PLACED_TEMPLATE
void QX_META_PLACED::moveCentre(const Qx3DPoint& offset) {
    this->withdrawIf(this->isRegisteredForGeometry());
    centre += offset;
    commitGeometry();
}

QX_META_PLACED_TEMPLATE
void QX_META_PLACED::translateBy(const Qx3DPoint& d) {
    moveCentre(d);
}

#undef QX_META_PLACED
#undef QX_META_PLACED_TEMPLATE
