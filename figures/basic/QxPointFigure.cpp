/*
 * Keeps a single Qx3DPoint as the shape of a model figure and routes the figure operations to it.
 * Moving and turning build a matrix and end in transformPoint, while control point edits add or
 * subtract an offset directly. The drawer is made on first demand and then reused, and setShape
 * binds it to this figure again. The radius lives outside the shape, so transformations leave it
 * alone.
 */
#include "figures/basic/QxPointFigure.h"

#include "figures/core/QxControlPoint.h"
#include "figures/basic/QxPointDrawer.h"
#include "figures/core/QxShapeBackupRecord.h"
#include "figures/core/QxWidenedBox.h"
#include "geometry/QxGeometryConstants.h"
#include "geometry/QxTransforms.h"

#include <algorithm>

QxPointFigure::QxPointFigure(const Qx3DPoint& point, QxMaterial* m)
    : QxModelFigure(m, new Qx3DPoint(point)) {}

void QxPointFigure::setShape(Qx3DFigure* newShape) {
    QxModelFigure::setShape(newShape);
    // getDrawer makes the drawer if there is none yet, so the result can be used at once. The cast
    // holds as both getters here create a QxPointDrawer.
    static_cast<QxPointDrawer*>(getDrawer())->setFigure(this);
}

void QxPointFigure::copyAttributes(const QxModelFigure& source) {
    if (const auto* point = dynamic_cast<const QxPointFigure*>(&source))
        radius = point->radius;
}

void QxPointFigure::getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ,
                                              double& minX, double& minY, double& minZ,
                                              const Qx3DTMatrix& m) const {
    getPoint().getTransformedBoundingBox(maxX, maxY, maxZ, minX, minY, minZ, m);
    // The radius is added after the transformation, so a scale in m does not affect it: x = 1 with
    // radius 2 under a doubling matrix gives 0 to 4. The tolerance keeps the box of a zero-radius
    // point from being empty.
    widenBoxBy(maxX, maxY, maxZ, minX, minY, minZ,
               std::max(geometricTolerance, static_cast<double>(radius)));
}

void QxPointFigure::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                   double& minY, double& minZ) const {
    getPoint().getBoundingBox(maxX, maxY, maxZ, minX, minY, minZ);
    widenBoxBy(maxX, maxY, maxZ, minX, minY, minZ,
               std::max(geometricTolerance, static_cast<double>(radius)));
}

void QxPointFigure::getVertices(std::vector<Qx3DPoint>& vertices) const {
    vertices.push_back(getPoint());
}

Qx3DFigure* QxPointFigure::newShapeCopy() const {
    return new Qx3DPoint(getPoint());
}

QxDrawer* QxPointFigure::getDrawer() {
    if (!drawer)
        drawer = std::make_unique<QxPointDrawer>(0, this);
    return drawer.get();
}

// The one drawer is shared between modes: a mode set here stays in force for later getDrawer
// calls, which do not reset it.
QxDrawer* QxPointFigure::getDrawerForMode(int mode, int) {
    if (!drawer)
        drawer = std::make_unique<QxPointDrawer>(mode, this);
    else
        drawer->setMode(mode);
    return drawer.get();
}

void QxPointFigure::transformPoint(const Qx3DTMatrix& m) {
    getPoint().transform(m);
}

void QxPointFigure::move(const Qx3DPoint& d) {
    Qx3DTMatrix m;
    makeTranslationMatrix(m, d.x, d.y, d.z);
    transformPoint(m);
}

void QxPointFigure::turnAbout(const Qx3DTMatrix& r, const Qx3DPoint& pivot) {
    transformPoint(rotationAboutPivot(r, pivot));
}

QxUndoRecord* QxPointFigure::transformWithUndo(const Qx3DTMatrix& m) {
    // The record must be made before the point is transformed, since it backs up the shape as it
    // stands.
    auto* record = new QxShapeBackupRecord(this);
    transformPoint(m);
    return record;
}

void QxPointFigure::collectControlPoints(std::vector<QxControlPoint*>& points, bool) {
    // The control point receives the address of the shape's own point, which is good only while
    // that shape object lives.
    points.push_back(new QxControlPoint(0, &getPoint(), this, 0));
}

void QxPointFigure::offsetControlPoints(const std::vector<Qx3DPoint>& offsets,
                                        const std::vector<int>& indices, bool) {
    if (indices.empty() || offsets.empty() || indices.front() != 0)
        return;
    getPoint() += offsets.front();
}

void QxPointFigure::unmoveControlPoints(const std::vector<Qx3DPoint>& offsets,
                                        const std::vector<int>& indices) {
    if (indices.empty() || offsets.empty() || indices.front() != 0)
        return;
    // Uses the same guard as offsetControlPoints, so equal arguments take back exactly the step
    // that was applied, up to rounding.
    getPoint() -= offsets.front();
}

QxModelFigure* QxPointFigure::clone() const {
    auto* copy = new QxPointFigure(getPoint(), material);
    copyIntoClone(*copy);
    return copy;
}

void QxPointFigure::assign(const QxModelFigure& source) {
    assignBase(source);
    // The radius follows only when the source is itself a point figure; otherwise the present one
    // stays.
    copyAttributes(source);
}
