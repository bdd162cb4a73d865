#include "metaball/QxMetaEllipsoidFigure.h"

#include "figures/core/QxControlPoint.h"
#include "figures/core/QxPointwiseTransform.h"
#include "geometry/QxRotationAngles.h"
#include "geometry/QxTransforms.h"
#include "metaball/QxMetaEllipsoidDrawer.h"
#include "metaball/QxMetaEllipsoidElement.h"
#include "metaball/QxMetaEllipsoidUndoRecord.h"
#include "metaball/QxMetaFalloff.h"
#include "metaball/QxMetaKindFigureImpl.h"
#include "metaball/QxMetaLocalFrame.h"

#include <cstdint>
#include <numbers>

namespace {

constexpr double degree = std::numbers::pi / 180.0;

Qx3DPoint column(const Qx3DTMatrix& m, int j) {
    return {m(0, j), m(1, j), m(2, j)};
}

// The linear part of m applied to v.
Qx3DPoint linearImage(const Qx3DTMatrix& m, const Qx3DPoint& v) {
    return Qx3DPoint(v).transformed(m) - Qx3DPoint(0, 0, 0).transformed(m);
}

} // namespace

template class QxMetaKindFigure<QxMetaEllipsoidFigure, QxMetaEllipsoidElement,
                                QxMetaEllipsoidDrawer>;

QxMetaEllipsoidFigure::QxMetaEllipsoidFigure() = default;

QxMetaEllipsoidFigure::QxMetaEllipsoidFigure(const QxMetaEllipsoidFigure& other)
    : QxMetaCentredKindFigure() {
    assign(other);
}

QxMetaEllipsoidFigure::~QxMetaEllipsoidFigure() = default;

Qx3DTMatrix QxMetaEllipsoidFigure::getPlacement() const {
    return metaLocalToWorld(angleX, angleY, angleZ, centre);
}

void QxMetaEllipsoidFigure::setShape(Qx3DFigure* newShape) {
    withdrawIf(isRegistered());
    auto* element = dynamic_cast<QxMetaEllipsoidElement*>(newShape);
    if (element == nullptr && newShape != nullptr)
        delete newShape; // ownership was passed; only ellipsoid elements are adopted
    QxModelFigure::setShape(element);
    inChange = false;
    suspended = false;
    if (element == nullptr)
        return;
    centre = element->getCentrePoint();
    angleX = element->getAngleX();
    angleY = element->getAngleY();
    angleZ = element->getAngleZ();
    for (int k = 0; k < 3; ++k)
        radius[k] = element->getRadius(k);
    element->owner = this;
    refreshElementWarp();
    readdIf(isRegistered());
}

void QxMetaEllipsoidFigure::setShapeParameters(const double radii[3], const double exponents[3],
                                               double ax, double ay, double az,
                                               const Qx3DPoint& point) {
    if (QxMetaEllipsoidElement* element = getElement())
        element->setParameters(radii[0], radii[1], radii[2],
                               static_cast<std::uint32_t>(static_cast<std::int64_t>(exponents[0])),
                               static_cast<std::uint32_t>(static_cast<std::int64_t>(exponents[1])),
                               static_cast<std::uint32_t>(static_cast<std::int64_t>(exponents[2])),
                               ax, ay, az, point);
    for (int k = 0; k < 3; ++k)
        radius[k] = radii[k];
    angleX = ax;
    angleY = ay;
    angleZ = az;
    centre = point;
}

void QxMetaEllipsoidFigure::pushToElement() {
    refreshElementWarp();
    if (QxMetaEllipsoidElement* element = getElement())
        element->setParameters(radius[0], radius[1], radius[2], element->getExponent(0),
                               element->getExponent(1), element->getExponent(2), angleX, angleY,
                               angleZ, centre);
}

void QxMetaEllipsoidFigure::endChange() {
    if (!inChange)
        return;
    inChange = false;
    withdrawIf(isRegistered());
    pushToElement();
    readdIf(isRegistered());
}

void QxMetaEllipsoidFigure::adoptAxes(const Qx3DPoint& x, const Qx3DPoint& y,
                                      const Qx3DPoint& z) {
    double ax = 0.0;
    double ay = 0.0;
    double az = 0.0;
    // A collapsed axis gives angles 0; parallel axes keep the old frame.
    if (getFrameRotationAngles(x, z, ax, ay, az) || x.length() < 1e-9 || z.length() < 1e-9) {
        angleX = ax / degree;
        angleY = ay / degree;
        angleZ = az / degree;
    }
    radius[0] = x.length();
    radius[1] = y.length();
    radius[2] = z.length();
    const double s = 2.0 * metaSurfaceRatio;
    resizeWarp(static_cast<float>(s * radius[0]), static_cast<float>(s * radius[1]),
               static_cast<float>(s * radius[2]));
}

bool QxMetaEllipsoidFigure::transform(const Qx3DTMatrix& m) {
    withdrawIf(isRegisteredForGeometry());
    centre = centre.transformed(m);
    const Qx3DTMatrix r = metaLocalToWorld(angleX, angleY, angleZ, Qx3DPoint(0, 0, 0));
    adoptAxes(linearImage(m, column(r, 0) * radius[0]), linearImage(m, column(r, 1) * radius[1]),
              linearImage(m, column(r, 2) * radius[2]));
    if (!inChange) {
        pushToElement();
        readdIf(isRegisteredForGeometry());
    }
    return true;
}

QxUndoRecord* QxMetaEllipsoidFigure::transformWithUndo(const Qx3DTMatrix& m) {
    auto* record = new QxMetaEllipsoidUndoRecord(*this);
    withdrawIf(isRegisteredForGeometry());
    const Qx3DTMatrix r = metaLocalToWorld(angleX, angleY, angleZ, Qx3DPoint(0, 0, 0));
    const Qx3DPoint newCentre = centre.transformed(m);
    const Qx3DPoint x = (centre + column(r, 0) * radius[0]).transformed(m) - newCentre;
    const Qx3DPoint y = (centre + column(r, 1) * radius[1]).transformed(m) - newCentre;
    const Qx3DPoint z = (centre + column(r, 2) * radius[2]).transformed(m) - newCentre;
    centre = newCentre;
    adoptAxes(x, y, z);
    if (!inChange) {
        pushToElement();
        readdIf(isRegisteredForGeometry());
    }
    return record;
}

QxUndoRecord* QxMetaEllipsoidFigure::deform(const QxPointwiseTransform& pointwise) {
    auto* record = new QxMetaEllipsoidUndoRecord(*this);
    Qx3DTMatrix m;
    pointwise.getMatrix(m, 0);
    transform(m);
    return record;
}

void QxMetaEllipsoidFigure::translateBy(const Qx3DPoint& d) {
    withdrawIf(isRegisteredForGeometry());
    centre += d;
    if (!inChange) {
        pushToElement();
        readdIf(isRegisteredForGeometry());
    }
}

void QxMetaEllipsoidFigure::moveCentreBy(const Qx3DPoint& d) {
    translateBy(d);
}

void QxMetaEllipsoidFigure::turnAbout(const Qx3DTMatrix& q, const Qx3DPoint& pivot) {
    withdrawIf(isRegisteredForGeometry());
    centre = centre.transformed(rotationAboutPivot(q, pivot));
    const Qx3DTMatrix r = metaLocalToWorld(angleX, angleY, angleZ, Qx3DPoint(0, 0, 0));
    double ax = 0.0;
    double ay = 0.0;
    double az = 0.0;
    if (getFrameRotationAngles(linearImage(q, column(r, 0)), linearImage(q, column(r, 2)), ax, ay,
                               az)) {
        angleX = ax / degree;
        angleY = ay / degree;
        angleZ = az / degree;
    }
    if (!inChange) {
        pushToElement();
        readdIf(isRegisteredForGeometry());
    }
}

void QxMetaEllipsoidFigure::assign(const QxModelFigure& source) {
    const auto* other = dynamic_cast<const QxMetaEllipsoidFigure*>(&source);
    if (other == nullptr || other == this)
        return;
    withdrawIf(isRegistered());
    assignBase(source);
    if (QxMetaEllipsoidElement* element = getElement()) {
        centre = element->getCentrePoint();
        angleX = element->getAngleX();
        angleY = element->getAngleY();
        angleZ = element->getAngleZ();
        for (int k = 0; k < 3; ++k)
            radius[k] = element->getRadius(k);
        element->owner = this;
    } else {
        centre = other->centre;
        angleX = other->angleX;
        angleY = other->angleY;
        angleZ = other->angleZ;
        for (int k = 0; k < 3; ++k)
            radius[k] = other->radius[k];
    }
    inChange = false;
    suspended = false;
    // The copied element still points at the other figure's warp until here.
    copyWarpFrom(*other);
    readdIf(isRegistered());
}
