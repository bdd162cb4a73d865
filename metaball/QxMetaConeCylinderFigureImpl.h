#pragma once
// Member definitions of QxMetaConeCylinderFigure. Include only in a kind's
// .cpp, with the element, drawer and undo record headers, followed by the
// explicit instantiations of QxMetaKindFigure and QxMetaConeCylinderFigure.

#include "figures/core/QxControlPoint.h"
#include "figures/core/QxPointwiseTransform.h"
#include "geometry/QxRotationAngles.h"
#include "geometry/QxTransforms.h"
#include "metaball/QxMetaConeCylinderFigure.h"
#include "metaball/QxMetaFalloff.h"
#include "metaball/QxMetaKindFigureImpl.h"
#include "metaball/QxMetaLocalFrame.h"

#include <algorithm>
#include <cmath>

namespace qx_meta_cone_cylinder {

inline constexpr double radiansToDegrees = 57.2957795130823;
// The part of the corner band outside the shown shape: 1 - 0.454202018947407.
inline constexpr double bandRatio = 0.545797981052593;

inline Qx3DPoint column(const Qx3DTMatrix& m, int k) {
    return {m(0, k), m(1, k), m(2, k)};
}

inline Qx3DPoint applyLinear(const Qx3DTMatrix& m, const Qx3DPoint& v) {
    return {m(0, 0) * v.x + m(0, 1) * v.y + m(0, 2) * v.z,
            m(1, 0) * v.x + m(1, 1) * v.y + m(1, 2) * v.z,
            m(2, 0) * v.x + m(2, 1) * v.y + m(2, 2) * v.z};
}

} // namespace qx_meta_cone_cylinder

#define QX_META_CC_TEMPLATE template <class Derived, class Element, class Drawer, class UndoRecord>
#define QX_META_CC QxMetaConeCylinderFigure<Derived, Element, Drawer, UndoRecord>

QX_META_CC_TEMPLATE
double QX_META_CC::getRoundingRadius() const noexcept {
    return metaSurfaceRatio * corner;
}

QX_META_CC_TEMPLATE
double QX_META_CC::getVisibleRadius() const noexcept {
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
void QX_META_CC::setShape(Qx3DFigure* newShape) {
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
    radius = element->getRadius();
    height = element->getHeight();
    corner = element->getCorner();
    if constexpr (Derived::setShapeHandsWarp)
        this->refreshElementWarp();
    this->readdIf(this->isRegistered());
}

QX_META_CC_TEMPLATE
void QX_META_CC::setShapeParameters(const Qx3DPoint& point, double radiusValue, double heightValue,
                                    double cornerValue, double angleX, double angleY,
                                    double angleZ) {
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
void QX_META_CC::endChange() {
    if (!this->inChange)
        return;
    this->inChange = false;
    this->withdrawIf(this->isRegistered());
    this->refreshElementWarp(); // a resize during the drag may have replaced the warp
    pushToElement();
    this->readdIf(this->isRegistered());
}

QX_META_CC_TEMPLATE
void QX_META_CC::applyAxes(const Qx3DPoint& x, const Qx3DPoint& z, double shownRadius) {
    using namespace qx_meta_cone_cylinder;
    const double band = bandRatio * corner;
    double ax = 0.0;
    double ay = 0.0;
    double az = 0.0;
    getFrameRotationAngles(x, z, ax, ay, az);
    angle[0] = ax * radiansToDegrees;
    angle[1] = ay * radiansToDegrees;
    angle[2] = az * radiansToDegrees;
    radius = shownRadius + band;
    height = 2.0 * (z.length() + band);
    const auto across = static_cast<float>(2.0 * (radius - band));
    this->resizeWarp(across, across, static_cast<float>(height - 2.0 * band));
    if (!this->inChange) {
        this->refreshElementWarp();
        pushToElement();
        this->readdIf(this->isRegisteredForGeometry());
    }
}

QX_META_CC_TEMPLATE
bool QX_META_CC::transform(const Qx3DTMatrix& m) {
    using namespace qx_meta_cone_cylinder;
    this->withdrawIf(this->isRegisteredForGeometry());
    centre = centre.transformed(m);
    const double band = bandRatio * corner;
    const Qx3DTMatrix a = multiplyRotationParts(m, getPlacement());
    const Qx3DPoint x = applyLinear(a, {radius - band, 0, 0});
    const Qx3DPoint y = applyLinear(a, {0, radius - band, 0});
    const Qx3DPoint z = applyLinear(a, {0, 0, height / 2.0 - band});
    applyAxes(x, z, std::min(x.length(), y.length()));
    return true;
}

QX_META_CC_TEMPLATE
QxUndoRecord* QX_META_CC::transformWithUndo(const Qx3DTMatrix& m) {
    using namespace qx_meta_cone_cylinder;
    this->withdrawIf(this->isRegisteredForGeometry());
    auto* record = new UndoRecord(static_cast<Derived&>(*this));
    const double band = bandRatio * corner;
    const double inner = radius - band;
    const Qx3DTMatrix o = getPlacement();
    const Qx3DPoint newCentre = centre.transformed(m);
    const Qx3DPoint x = (centre + column(o, 0) * inner).transformed(m) - newCentre;
    const Qx3DPoint y = (centre + column(o, 1) * inner).transformed(m) - newCentre;
    const Qx3DPoint z = (centre + column(o, 2) * (height / 2.0 - band)).transformed(m) - newCentre;
    centre = newCentre;
    // The axis whose length changed more wins; a tie takes y.
    const double lx = x.length();
    const double ly = y.length();
    applyAxes(x, z, std::fabs(lx - inner) > std::fabs(ly - inner) ? lx : ly);
    return record;
}

QX_META_CC_TEMPLATE
QxUndoRecord* QX_META_CC::deform(const QxPointwiseTransform& pointwise) {
    auto* record = new UndoRecord(static_cast<Derived&>(*this));
    Qx3DTMatrix m;
    pointwise.getMatrix(m, 0);
    transform(m);
    return record;
}

QX_META_CC_TEMPLATE
void QX_META_CC::turnAbout(const Qx3DTMatrix& r, const Qx3DPoint& pivot) {
    using namespace qx_meta_cone_cylinder;
    this->withdrawIf(this->isRegisteredForGeometry());
    centre = centre.transformed(rotationAboutPivot(r, pivot));
    const Qx3DTMatrix frame = multiplyRotationParts(r, getPlacement());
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

QX_META_CC_TEMPLATE
void QX_META_CC::moveCentre(const Qx3DPoint& offset) {
    this->withdrawIf(this->isRegisteredForGeometry());
    centre += offset;
    if (!this->inChange) {
        pushToElement();
        this->readdIf(this->isRegisteredForGeometry());
    }
}

QX_META_CC_TEMPLATE
void QX_META_CC::translateBy(const Qx3DPoint& d) {
    moveCentre(d);
}

QX_META_CC_TEMPLATE
void QX_META_CC::assign(const QxModelFigure& source) {
    if (const auto* other = dynamic_cast<const Derived*>(&source))
        copyFrom(*other);
}

QX_META_CC_TEMPLATE
void QX_META_CC::copyFrom(const Derived& other) {
    if (static_cast<const QxModelFigure*>(&other) == static_cast<const QxModelFigure*>(this))
        return;
    this->withdrawIf(this->isRegistered());
    this->assignBase(other);
    const QX_META_CC& source = other;
    if (Element* element = this->getElement()) {
        element->owner = this;
        centre = element->getCentrePoint();
        angle[0] = element->getAngleX();
        angle[1] = element->getAngleY();
        angle[2] = element->getAngleZ();
        radius = element->getRadius();
        height = element->getHeight();
        corner = element->getCorner();
    } else {
        centre = source.centre;
        std::copy(source.angle, source.angle + 3, angle);
        radius = source.radius;
        height = source.height;
        corner = source.corner;
    }
    this->inChange = false;
    this->suspended = false;
    // The copied element still points at the other figure's warp until here.
    this->copyWarpFrom(other);
    this->readdIf(this->isRegistered());
}

#undef QX_META_CC
#undef QX_META_CC_TEMPLATE
