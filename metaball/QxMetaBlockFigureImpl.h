#pragma once
// Member definitions of QxMetaBlockFigure. Include only in a kind's .cpp,
// with the element, drawer and undo record headers, followed by the explicit
// instantiations of QxMetaKindFigure and QxMetaBlockFigure for the kind.

#include "figures/core/QxControlPoint.h"
#include "figures/core/QxPointwiseTransform.h"
#include "geometry/QxRotationAngles.h"
#include "geometry/QxTransforms.h"
#include "metaball/QxMetaBlockFigure.h"
#include "metaball/QxMetaFalloff.h"
#include "metaball/QxMetaKindFigureImpl.h"

namespace qx_meta_block {

inline constexpr double degreesToRadians = 0.0174532925199433;
inline constexpr double radiansToDegrees = 57.2957795130823;
// The part of the corner band outside the shown block: 1 - 0.454202018947407.
inline constexpr double bandRatio = 0.545797981052593;

inline Qx3DTMatrix rotationOf(const double angle[3]) {
    Qx3DTMatrix m;
    makeRotationMatrix(m, angle[0] * degreesToRadians, angle[1] * degreesToRadians,
                       angle[2] * degreesToRadians);
    return m;
}

inline Qx3DPoint column(const Qx3DTMatrix& m, int k) {
    return {m(0, k), m(1, k), m(2, k)};
}

inline Qx3DPoint applyLinear(const Qx3DTMatrix& m, const Qx3DPoint& v) {
    return {m(0, 0) * v.x + m(0, 1) * v.y + m(0, 2) * v.z,
            m(1, 0) * v.x + m(1, 1) * v.y + m(1, 2) * v.z,
            m(2, 0) * v.x + m(2, 1) * v.y + m(2, 2) * v.z};
}

} // namespace qx_meta_block

#define QX_META_BLOCK_TEMPLATE                                                                     \
    template <class Derived, class Element, class Drawer, class UndoRecord>
#define QX_META_BLOCK QxMetaBlockFigure<Derived, Element, Drawer, UndoRecord>

QX_META_BLOCK_TEMPLATE
double QX_META_BLOCK::getShownSize(int axis) const noexcept {
    return size[axis] - 2.0 * corner + 2.0 * metaSurfaceRatio * corner;
}

QX_META_BLOCK_TEMPLATE
void QX_META_BLOCK::setShape(Qx3DFigure* newShape) {
    this->withdrawIf(this->isRegistered());
    auto* element = dynamic_cast<Element*>(newShape);
    if (element == nullptr && newShape != nullptr)
        delete newShape; // ownership was passed; only elements of the kind are adopted
    QxModelFigure::setShape(element);
    this->inChange = false;
    this->suspended = false;
    if (element == nullptr)
        return;
    element->owner = this;
    centre = element->getCentrePoint();
    angle[0] = element->getAngleX();
    angle[1] = element->getAngleY();
    angle[2] = element->getAngleZ();
    for (int i = 0; i < 3; ++i)
        size[i] = element->getSize(i);
    corner = element->getCorner();
    this->refreshElementWarp();
    this->readdIf(this->isRegistered());
}

QX_META_BLOCK_TEMPLATE
void QX_META_BLOCK::setBlockParameters(double size0, double size1, double size2, double cornerValue,
                                       double angleX, double angleY, double angleZ,
                                       const Qx3DPoint& point) {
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

QX_META_BLOCK_TEMPLATE
void QX_META_BLOCK::endChange() {
    if (!this->inChange)
        return;
    this->inChange = false;
    this->withdrawIf(this->isRegistered());
    this->refreshElementWarp(); // a resize during the drag may have replaced the warp
    pushToElement();
    this->readdIf(this->isRegistered());
}

QX_META_BLOCK_TEMPLATE
void QX_META_BLOCK::applyAxes(const Qx3DPoint& x, const Qx3DPoint& y, const Qx3DPoint& z) {
    const double band = qx_meta_block::bandRatio * corner;
    double ax = 0.0;
    double ay = 0.0;
    double az = 0.0;
    getFrameRotationAngles(x, z, ax, ay, az);
    angle[0] = ax * qx_meta_block::radiansToDegrees;
    angle[1] = ay * qx_meta_block::radiansToDegrees;
    angle[2] = az * qx_meta_block::radiansToDegrees;
    size[0] = 2.0 * (x.length() + band);
    size[1] = 2.0 * (y.length() + band);
    size[2] = 2.0 * (z.length() + band);
    this->resizeWarp(static_cast<float>(size[0] - 2.0 * band),
                     static_cast<float>(size[1] - 2.0 * band),
                     static_cast<float>(size[2] - 2.0 * band));
    if (!this->inChange) {
        this->refreshElementWarp();
        pushToElement();
        this->readdIf(this->isRegisteredForGeometry());
    }
}

QX_META_BLOCK_TEMPLATE
bool QX_META_BLOCK::transform(const Qx3DTMatrix& m) {
    using namespace qx_meta_block;
    this->withdrawIf(this->isRegisteredForGeometry());
    centre = centre.transformed(m);
    const double band = bandRatio * corner;
    const Qx3DTMatrix a = multiplyRotationParts(m, rotationOf(angle));
    applyAxes(applyLinear(a, {(size[0] - 2.0 * band) / 2.0, 0, 0}),
              applyLinear(a, {0, (size[1] - 2.0 * band) / 2.0, 0}),
              applyLinear(a, {0, 0, (size[2] - 2.0 * band) / 2.0}));
    return true;
}

QX_META_BLOCK_TEMPLATE
QxUndoRecord* QX_META_BLOCK::transformWithUndo(const Qx3DTMatrix& m) {
    using namespace qx_meta_block;
    this->withdrawIf(this->isRegisteredForGeometry());
    auto* record = new UndoRecord(static_cast<Derived&>(*this));
    const double band = bandRatio * corner;
    const Qx3DTMatrix o = rotationOf(angle);
    const Qx3DPoint newCentre = centre.transformed(m);
    const Qx3DPoint x = (centre + column(o, 0) * (size[0] / 2.0 - band)).transformed(m);
    const Qx3DPoint y = (centre + column(o, 1) * (size[1] / 2.0 - band)).transformed(m);
    const Qx3DPoint z = (centre + column(o, 2) * (size[2] / 2.0 - band)).transformed(m);
    centre = newCentre;
    applyAxes(x - newCentre, y - newCentre, z - newCentre);
    return record;
}

QX_META_BLOCK_TEMPLATE
QxUndoRecord* QX_META_BLOCK::deform(const QxPointwiseTransform& pointwise) {
    auto* record = new UndoRecord(static_cast<Derived&>(*this));
    Qx3DTMatrix m;
    pointwise.getMatrix(m, 0);
    transform(m);
    return record;
}

QX_META_BLOCK_TEMPLATE
void QX_META_BLOCK::moveRigidly(const Qx3DTMatrix& m) {
    using namespace qx_meta_block;
    this->withdrawIf(this->isRegisteredForGeometry());
    centre = centre.transformed(m);
    const Qx3DTMatrix frame = multiplyRotationParts(m, rotationOf(angle));
    double ax = 0.0;
    double ay = 0.0;
    double az = 0.0;
    getFrameRotationAngles(column(frame, 0), column(frame, 2), ax, ay, az);
    angle[0] = ax * radiansToDegrees;
    angle[1] = ay * radiansToDegrees;
    angle[2] = az * radiansToDegrees;
    if (!this->inChange) {
        pushToElement();
        this->readdIf(this->isRegisteredForGeometry());
    }
}

QX_META_BLOCK_TEMPLATE
void QX_META_BLOCK::moveCentre(const Qx3DPoint& offset) {
    this->withdrawIf(this->isRegisteredForGeometry());
    centre += offset;
    if (!this->inChange) {
        pushToElement();
        this->readdIf(this->isRegisteredForGeometry());
    }
}

QX_META_BLOCK_TEMPLATE
void QX_META_BLOCK::translateBy(const Qx3DPoint& d) {
    moveCentre(d);
}

QX_META_BLOCK_TEMPLATE
void QX_META_BLOCK::turnAbout(const Qx3DTMatrix& r, const Qx3DPoint& pivot) {
    moveRigidly(rotationAboutPivot(r, pivot));
}

QX_META_BLOCK_TEMPLATE
void QX_META_BLOCK::assign(const QxModelFigure& source) {
    if (const auto* other = dynamic_cast<const Derived*>(&source))
        copyFrom(*other);
}

QX_META_BLOCK_TEMPLATE
void QX_META_BLOCK::copyFrom(const Derived& other) {
    if (static_cast<const QxModelFigure*>(&other) == static_cast<const QxModelFigure*>(this))
        return;
    this->withdrawIf(this->isRegistered());
    this->assignBase(other);
    const QX_META_BLOCK& source = other;
    if (Element* element = this->getElement()) {
        element->owner = this;
        centre = element->getCentrePoint();
        angle[0] = element->getAngleX();
        angle[1] = element->getAngleY();
        angle[2] = element->getAngleZ();
        for (int i = 0; i < 3; ++i)
            size[i] = element->getSize(i);
        corner = element->getCorner();
    } else {
        centre = source.centre;
        for (int i = 0; i < 3; ++i) {
            angle[i] = source.angle[i];
            size[i] = source.size[i];
        }
        corner = source.corner;
    }
    this->inChange = false;
    this->suspended = false;
    // The copied element still points at the other figure's warp until here.
    this->copyWarpFrom(other);
    this->readdIf(this->isRegistered());
}

#undef QX_META_BLOCK
#undef QX_META_BLOCK_TEMPLATE
