#include "metaball/QxMetaPyramidFigure.h"

#include "figures/QxControlPoint.h"
#include "figures/QxPointwiseTransform.h"
#include "geometry/QxRotationAngles.h"
#include "geometry/QxTransforms.h"
#include "metaball/QxMetaFalloff.h"
#include "metaball/QxMetaKindFigureImpl.h"
#include "metaball/QxMetaPyramidDrawer.h"
#include "metaball/QxMetaPyramidElement.h"
#include "metaball/QxMetaPyramidUndoRecord.h"

#include <cmath>

namespace {

constexpr double degreesToRadians = 0.0174532925199433;
constexpr double radiansToDegrees = 57.2957795130823;
// The part of the corner band outside the core: 1 - 0.454202018947407.
constexpr double bandRatio = 0.545797981052593;

Qx3DTMatrix rotationOf(double ax, double ay, double az) {
    Qx3DTMatrix m;
    makeRotationMatrix(m, ax * degreesToRadians, ay * degreesToRadians, az * degreesToRadians);
    return m;
}

Qx3DPoint column(const Qx3DTMatrix& m, int k) {
    return {m(0, k), m(1, k), m(2, k)};
}

Qx3DPoint applyLinear(const Qx3DTMatrix& m, const Qx3DPoint& v) {
    return {m(0, 0) * v.x + m(0, 1) * v.y + m(0, 2) * v.z,
            m(1, 0) * v.x + m(1, 1) * v.y + m(1, 2) * v.z,
            m(2, 0) * v.x + m(2, 1) * v.y + m(2, 2) * v.z};
}

} // namespace

template class QxMetaKindFigure<QxMetaPyramidFigure, QxMetaPyramidElement, QxMetaPyramidDrawer>;

QxMetaPyramidFigure::QxMetaPyramidFigure() = default;

QxMetaPyramidFigure::QxMetaPyramidFigure(const QxMetaPyramidFigure& other) : QxMetaKindFigure() {
    copyFrom(other);
}

QxMetaPyramidFigure::~QxMetaPyramidFigure() = default;

double QxMetaPyramidFigure::getVisibleBottomWidth() const noexcept {
    return bottomWidth - 2.0 * corner + 2.0 * metaSurfaceRatio * corner;
}

double QxMetaPyramidFigure::getVisibleBottomHeight() const noexcept {
    return bottomHeight - 2.0 * corner + 2.0 * metaSurfaceRatio * corner;
}

double QxMetaPyramidFigure::getVisibleHeight() const noexcept {
    return height - 2.0 * corner + 2.0 * metaSurfaceRatio * corner;
}

void QxMetaPyramidFigure::setShape(Qx3DFigure* newShape) {
    withdrawIf(isRegistered());
    auto* element = dynamic_cast<QxMetaPyramidElement*>(newShape);
    if (element == nullptr && newShape != nullptr)
        delete newShape; // ownership was passed; only pyramid elements are adopted
    QxModelFigure::setShape(element);
    inChange = false;
    suspended = false;
    if (element == nullptr)
        return;
    element->owner = this;
    centre = element->getCentrePoint();
    angleX = element->getAngleX();
    angleY = element->getAngleY();
    angleZ = element->getAngleZ();
    bottomWidth = element->getBottomWidth();
    bottomHeight = element->getBottomHeight();
    height = element->getHeight();
    corner = element->getCorner();
    refreshElementWarp();
    readdIf(isRegistered());
}

void QxMetaPyramidFigure::setShape(double w, double d, double h, double c, double ax, double ay,
                                   double az, const Qx3DPoint& point) {
    if (QxMetaPyramidElement* element = getElement())
        element->setParameters(w, d, h, c, ax, ay, az, point);
    bottomWidth = w;
    bottomHeight = d;
    height = h;
    corner = c;
    angleX = ax;
    angleY = ay;
    angleZ = az;
    centre = point;
}

void QxMetaPyramidFigure::pushToElement() {
    if (QxMetaPyramidElement* element = getElement())
        element->setParameters(bottomWidth, bottomHeight, height, corner, angleX, angleY, angleZ,
                               centre);
}

void QxMetaPyramidFigure::endChange() {
    if (!inChange)
        return;
    inChange = false;
    withdrawIf(isRegistered());
    refreshElementWarp(); // a resize during the drag may have replaced the warp
    pushToElement();
    readdIf(isRegistered());
}

void QxMetaPyramidFigure::applyAxes(const Qx3DPoint& x, const Qx3DPoint& y, const Qx3DPoint& z) {
    const double band = bandRatio * corner;
    double ax = 0.0;
    double ay = 0.0;
    double az = 0.0;
    getFrameRotationAngles(x, z, ax, ay, az);
    angleX = ax * radiansToDegrees;
    angleY = ay * radiansToDegrees;
    angleZ = az * radiansToDegrees;
    bottomWidth = 2.0 * (x.length() + band);
    bottomHeight = 2.0 * (y.length() + band);
    height = 2.0 * (z.length() + band);
    resizeWarp(static_cast<float>(bottomWidth - 2.0 * band),
               static_cast<float>(bottomHeight - 2.0 * band),
               static_cast<float>(height - 2.0 * band));
    if (!inChange) {
        refreshElementWarp();
        pushToElement();
        readdIf(isRegisteredForGeometry());
    }
}

bool QxMetaPyramidFigure::transform(const Qx3DTMatrix& m) {
    withdrawIf(isRegisteredForGeometry());
    centre = centre.transformed(m);
    const double band = bandRatio * corner;
    const Qx3DTMatrix a = multiplyRotationParts(m, rotationOf(angleX, angleY, angleZ));
    applyAxes(applyLinear(a, {(bottomWidth - 2.0 * band) / 2.0, 0, 0}),
              applyLinear(a, {0, (bottomHeight - 2.0 * band) / 2.0, 0}),
              applyLinear(a, {0, 0, (height - 2.0 * band) / 2.0}));
    return true;
}

QxUndoRecord* QxMetaPyramidFigure::transformWithUndo(const Qx3DTMatrix& m) {
    withdrawIf(isRegisteredForGeometry());
    auto* record = new QxMetaPyramidUndoRecord(*this);
    const double band = bandRatio * corner;
    const Qx3DTMatrix o = rotationOf(angleX, angleY, angleZ);
    const Qx3DPoint newCentre = centre.transformed(m);
    const Qx3DPoint x = (centre + column(o, 0) * (bottomWidth / 2.0 - band)).transformed(m);
    const Qx3DPoint y = (centre + column(o, 1) * (bottomHeight / 2.0 - band)).transformed(m);
    const Qx3DPoint z = (centre + column(o, 2) * (height / 2.0 - band)).transformed(m);
    centre = newCentre;
    applyAxes(x - newCentre, y - newCentre, z - newCentre);
    return record;
}

QxUndoRecord* QxMetaPyramidFigure::deform(const QxPointwiseTransform& pointwise) {
    auto* record = new QxMetaPyramidUndoRecord(*this);
    Qx3DTMatrix m;
    pointwise.getMatrix(m, 0);
    transform(m);
    return record;
}

void QxMetaPyramidFigure::moveRigidly(const Qx3DTMatrix& m) {
    withdrawIf(isRegisteredForGeometry());
    centre = centre.transformed(m);
    const Qx3DTMatrix frame = multiplyRotationParts(m, rotationOf(angleX, angleY, angleZ));
    double ax = 0.0;
    double ay = 0.0;
    double az = 0.0;
    getFrameRotationAngles(column(frame, 0), column(frame, 2), ax, ay, az);
    angleX = ax * radiansToDegrees;
    angleY = ay * radiansToDegrees;
    angleZ = az * radiansToDegrees;
    if (!inChange) {
        pushToElement();
        readdIf(isRegisteredForGeometry());
    }
}

void QxMetaPyramidFigure::moveCentre(const Qx3DPoint& offset) {
    withdrawIf(isRegisteredForGeometry());
    centre += offset;
    if (!inChange) {
        pushToElement();
        readdIf(isRegisteredForGeometry());
    }
}

void QxMetaPyramidFigure::getVertices(std::vector<Qx3DPoint>& vertices) const {
    vertices.push_back(centre);
}

void QxMetaPyramidFigure::collectControlPoints(std::vector<QxControlPoint*>& points, bool) {
    points.push_back(new QxControlPoint(0, &centre, this, 0));
}

void QxMetaPyramidFigure::offsetControlPoints(const std::vector<Qx3DPoint>& offsets,
                                              const std::vector<int>&, bool) {
    if (!offsets.empty())
        moveCentre(offsets.front());
}

void QxMetaPyramidFigure::unmoveControlPoints(const std::vector<Qx3DPoint>& offsets,
                                              const std::vector<int>&) {
    if (!offsets.empty())
        moveCentre(-offsets.front());
}

void QxMetaPyramidFigure::moveControlPoints(std::vector<Qx3DPoint>& offsets,
                                            std::vector<int>& indices, const QxInfluenceFunction&) {
    offsetControlPoints(offsets, indices, true);
}

void QxMetaPyramidFigure::assign(const QxModelFigure& source) {
    if (const auto* other = dynamic_cast<const QxMetaPyramidFigure*>(&source))
        copyFrom(*other);
}

void QxMetaPyramidFigure::copyFrom(const QxMetaPyramidFigure& other) {
    if (&other == this)
        return;
    withdrawIf(isRegistered());
    assignBase(other);
    if (QxMetaPyramidElement* element = getElement()) {
        element->owner = this;
        centre = element->getCentrePoint();
        angleX = element->getAngleX();
        angleY = element->getAngleY();
        angleZ = element->getAngleZ();
        bottomWidth = element->getBottomWidth();
        bottomHeight = element->getBottomHeight();
        height = element->getHeight();
        corner = element->getCorner();
    } else {
        centre = other.centre;
        angleX = other.angleX;
        angleY = other.angleY;
        angleZ = other.angleZ;
        bottomWidth = other.bottomWidth;
        bottomHeight = other.bottomHeight;
        height = other.height;
        corner = other.corner;
    }
    inChange = false;
    suspended = false;
    // The copied element still points at the other figure's warp until here.
    copyWarpFrom(other);
    readdIf(isRegistered());
}

void QxMetaPyramidFigure::translateBy(const Qx3DPoint& d) {
    moveCentre(d);
}

void QxMetaPyramidFigure::turnAbout(const Qx3DTMatrix& r, const Qx3DPoint& pivot) {
    moveRigidly(rotationAboutPivot(r, pivot));
}
