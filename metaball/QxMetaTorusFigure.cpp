#include "metaball/QxMetaTorusFigure.h"

#include "figures/core/QxControlPoint.h"
#include "figures/core/QxPointwiseTransform.h"
#include "geometry/QxRotationAngles.h"
#include "geometry/QxTransforms.h"
#include "metaball/QxMetaFalloff.h"
#include "metaball/QxMetaKindFigureImpl.h"
#include "metaball/QxMetaTorusDrawer.h"
#include "metaball/QxMetaTorusElement.h"
#include "metaball/QxMetaTorusUndoRecord.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double degree = std::numbers::pi / 180.0;
constexpr double smallestRadius = 5e-05;

Qx3DPoint column(const Qx3DTMatrix& m, int j) {
    return {m(0, j), m(1, j), m(2, j)};
}

// The linear part of m applied to v.
Qx3DPoint linearImage(const Qx3DTMatrix& m, const Qx3DPoint& v) {
    return Qx3DPoint(v).transformed(m) - Qx3DPoint(0, 0, 0).transformed(m);
}

} // namespace

template class QxMetaKindFigure<QxMetaTorusFigure, QxMetaTorusElement, QxMetaTorusDrawer>;

QxMetaTorusFigure::QxMetaTorusFigure() = default;

QxMetaTorusFigure::QxMetaTorusFigure(const QxMetaTorusFigure& other)
    : QxMetaCentredKindFigure() {
    assign(other);
}

QxMetaTorusFigure::~QxMetaTorusFigure() = default;

Qx3DTMatrix QxMetaTorusFigure::getPlacement() const {
    Qx3DTMatrix r;
    makeRotationMatrix(r, angleX * degree, angleY * degree, angleZ * degree);
    r(0, 3) = centre.x;
    r(1, 3) = centre.y;
    r(2, 3) = centre.z;
    return r;
}

void QxMetaTorusFigure::setShape(Qx3DFigure* newShape) {
    withdrawIf(isRegistered());
    auto* element = dynamic_cast<QxMetaTorusElement*>(newShape);
    if (element == nullptr && newShape != nullptr)
        delete newShape; // ownership was passed; only torus elements are adopted
    QxModelFigure::setShape(element);
    inChange = false;
    if (element == nullptr)
        return;
    centre = element->getCentrePoint();
    angleX = element->getAngleX();
    angleY = element->getAngleY();
    angleZ = element->getAngleZ();
    outerRadius = element->getOuterRadius();
    innerRadius = element->getInnerRadius();
    element->owner = this;
    refreshElementWarp();
    readdIf(isRegistered());
}

void QxMetaTorusFigure::setShapeParameters(double outer, double inner, double ax, double ay,
                                           double az, const Qx3DPoint& point) {
    if (QxMetaTorusElement* element = getElement())
        element->setParameters(outer, inner, ax, ay, az, point);
    outerRadius = outer;
    innerRadius = inner;
    angleX = ax;
    angleY = ay;
    angleZ = az;
    centre = point;
}

void QxMetaTorusFigure::pushToElement() {
    refreshElementWarp();
    if (QxMetaTorusElement* element = getElement())
        element->setParameters(outerRadius, innerRadius, angleX, angleY, angleZ, centre);
}

void QxMetaTorusFigure::resizeWarpForRadii() {
    if (warp == nullptr)
        return;
    // S is twice the visible outer radius, 2N twice the visible tube diameter.
    const auto n = static_cast<float>(metaSurfaceRatio * (outerRadius - innerRadius));
    const auto s = n + static_cast<float>(outerRadius + innerRadius);
    resizeWarp(s, s, 2.0f * n);
}

void QxMetaTorusFigure::endChange() {
    if (!inChange)
        return;
    inChange = false;
    withdrawIf(isRegistered());
    pushToElement();
    readdIf(isRegistered());
}

bool QxMetaTorusFigure::transform(const Qx3DTMatrix& m) {
    withdrawIf(isRegisteredForGeometry());
    centre = centre.transformed(m);
    Qx3DTMatrix r;
    makeRotationMatrix(r, angleX * degree, angleY * degree, angleZ * degree);
    const Qx3DPoint ux = linearImage(m, column(r, 0));
    const Qx3DPoint uy = linearImage(m, column(r, 1));
    const Qx3DPoint uz = linearImage(m, column(r, 2));
    // The frame follows the unit axes, so a tube of no thickness keeps its
    // orientation.
    double ax = 0.0;
    double ay = 0.0;
    double az = 0.0;
    if (getFrameRotationAngles(ux, uz, ax, ay, az) || ux.length() < 1e-9 || uz.length() < 1e-9) {
        angleX = ax / degree;
        angleY = ay / degree;
        angleZ = az / degree;
    }
    const double ratio = outerRadius < smallestRadius ? 0.0 : innerRadius / outerRadius;
    const double o = std::fabs(outerRadius);
    outerRadius = std::min(o * ux.length(), o * uy.length());
    innerRadius = outerRadius * ratio;
    resizeWarpForRadii();
    if (!inChange) {
        pushToElement();
        readdIf(isRegisteredForGeometry());
    }
    return true;
}

QxUndoRecord* QxMetaTorusFigure::transformWithUndo(const Qx3DTMatrix& m) {
    auto* record = new QxMetaTorusUndoRecord(*this);
    withdrawIf(isRegisteredForGeometry());
    const double tube = (outerRadius - innerRadius) / 2.0;
    const double d = metaSurfaceRatio * tube;
    const double vo = (outerRadius + innerRadius) / 2.0 + d;
    Qx3DTMatrix r;
    makeRotationMatrix(r, angleX * degree, angleY * degree, angleZ * degree);
    const Qx3DPoint newCentre = centre.transformed(m);
    const Qx3DPoint x = (centre + column(r, 0) * vo).transformed(m) - newCentre;
    const Qx3DPoint y = (centre + column(r, 1) * vo).transformed(m) - newCentre;
    const Qx3DPoint z = (centre + column(r, 2) * d).transformed(m) - newCentre;
    double ax = 0.0;
    double ay = 0.0;
    double az = 0.0;
    const Qx3DPoint ux = linearImage(m, column(r, 0));
    const Qx3DPoint uz = linearImage(m, column(r, 2));
    if (getFrameRotationAngles(ux, uz, ax, ay, az) || ux.length() < 1e-9 || uz.length() < 1e-9) {
        angleX = ax / degree;
        angleY = ay / degree;
        angleZ = az / degree;
    }
    const double lx = x.length();
    const double ly = y.length();
    const double newVisibleOuter = std::fabs(ly - vo) < std::fabs(lx - vo) ? lx : ly;
    const double visibleTube = z.length();
    const double newTube = visibleTube / metaSurfaceRatio;
    const double newRing = newVisibleOuter - visibleTube;
    outerRadius = newRing + newTube;
    innerRadius = newRing - newTube;
    centre = newCentre;
    resizeWarpForRadii();
    if (!inChange) {
        pushToElement();
        readdIf(isRegisteredForGeometry());
    }
    return record;
}

QxUndoRecord* QxMetaTorusFigure::deform(const QxPointwiseTransform& pointwise) {
    auto* record = new QxMetaTorusUndoRecord(*this);
    Qx3DTMatrix m;
    pointwise.getMatrix(m, 0);
    transform(m);
    return record;
}

void QxMetaTorusFigure::translateBy(const Qx3DPoint& d) {
    withdrawIf(isRegisteredForGeometry());
    centre += d;
    if (!inChange) {
        pushToElement();
        readdIf(isRegisteredForGeometry());
    }
}

void QxMetaTorusFigure::moveCentreBy(const Qx3DPoint& d) {
    translateBy(d);
}

void QxMetaTorusFigure::turnAbout(const Qx3DTMatrix& q, const Qx3DPoint& pivot) {
    withdrawIf(isRegisteredForGeometry());
    centre = centre.transformed(rotationAboutPivot(q, pivot));
    Qx3DTMatrix r;
    makeRotationMatrix(r, angleX * degree, angleY * degree, angleZ * degree);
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

void QxMetaTorusFigure::assign(const QxModelFigure& source) {
    const auto* other = dynamic_cast<const QxMetaTorusFigure*>(&source);
    if (other == nullptr || other == this)
        return;
    withdrawIf(isRegistered());
    assignBase(source);
    if (QxMetaTorusElement* element = getElement()) {
        centre = element->getCentrePoint();
        angleX = element->getAngleX();
        angleY = element->getAngleY();
        angleZ = element->getAngleZ();
        outerRadius = element->getOuterRadius();
        innerRadius = element->getInnerRadius();
        element->owner = this;
    } else {
        centre = other->centre;
        angleX = other->angleX;
        angleY = other->angleY;
        angleZ = other->angleZ;
        outerRadius = other->outerRadius;
        innerRadius = other->innerRadius;
    }
    inChange = false;
    suspended = false;
    // The copied element still points at the other figure's warp until here.
    copyWarpFrom(*other);
    readdIf(isRegistered());
}
