/*
 * Keeps the figure's end points and radii in step with its element. A geometric move withdraws the
 * element, changes the figure's copy, resizes the warp, then pushes the points and puts the
 * element back. While inChange is set the last two steps are left out, and endChange makes up for
 * them. The plain setters do no withdrawing or re-adding of their own and write through to the
 * element at once.
 */
#include "metaball/QxMetaLineFigure.h"

#include "figures/core/QxControlPoint.h"
#include "geometry/QxTransforms.h"
#include "metaball/QxMetaElementValues.h"
#include "metaball/QxMetaFalloff.h"
#include "metaball/QxMetaKindFigureImpl.h"
#include "metaball/QxMetaLineDrawer.h"
#include "metaball/QxMetaLineElement.h"
#include "metaball/QxMetaLineUndoRecord.h"

#include <algorithm>
#include <cmath>

// The one instantiation matching the extern template declaration in the header; it needs the
// member definitions included above.
template class QxMetaKindFigure<QxMetaLineFigure, QxMetaLineElement, QxMetaLineDrawer>;

QxMetaLineFigure::QxMetaLineFigure() = default;

// The base starts out default-constructed, so whatever is taken from the other figure arrives
// through assign.
QxMetaLineFigure::QxMetaLineFigure(const QxMetaLineFigure& other) : QxMetaKindFigure() {
    assign(other);
}

// Defined here because the header only forward-declares the element and drawer types.
QxMetaLineFigure::~QxMetaLineFigure() = default;

// Taking values from an element also makes this figure its owner, which is why the element is not
// const here.
void QxMetaLineFigure::takeValues(QxMetaLineElement& element) {
    segment = Qx3DSegment(element.getStart(), element.getEnd());
    radiusStart = element.getRadiusStart();
    radiusEnd = element.getRadiusEnd();
    element.owner = this;
}

void QxMetaLineFigure::takeValues(const QxMetaLineFigure& other) {
    segment = Qx3DSegment(other.getStart(), other.getEnd());
    radiusStart = other.radiusStart;
    radiusEnd = other.radiusEnd;
}

void QxMetaLineFigure::resizeWarpToEnds() {
    if (!warp)
        return;
    const Qx3DPoint& a = segment.getStart();
    const Qx3DPoint& b = segment.getEnd();
    const double ra = metaSurfaceRatio * radiusStart;
    const double rb = metaSurfaceRatio * radiusEnd;
    const double pa[3] = {a.x, a.y, a.z};
    const double pb[3] = {b.x, b.y, b.z};
    float extent[3];
    // Both spheres enter both limits, so the order of the ends does not matter. With ends at x = 0
    // and 10 and scaled radii 1 and 2, hi is max(1, 12) = 12, lo is min(-1, 8) = -1, and the
    // extent is 13.
    for (int k = 0; k < 3; ++k) {
        const double hi = std::max(pa[k] + ra, pb[k] + rb);
        const double lo = std::min(pa[k] - ra, pb[k] - rb);
        extent[k] = static_cast<float>(hi - lo);
    }
    resizeWarp(extent[0], extent[1], extent[2]);
}

void QxMetaLineFigure::resizeWarp() {
    resizeWarpToEnds();
    refreshElementWarp();
}

bool QxMetaLineFigure::setStart(const Qx3DPoint& point) {
    if (!isFiniteMetaPoint(point))
        return false;
    segment.setStart(point);
    // The resize reads segment, so it follows the store; it precedes the push, which hands the
    // resized warp to the element.
    resizeWarpToEnds();
    pushPointsToElement();
    return true;
}

bool QxMetaLineFigure::setEnd(const Qx3DPoint& point) {
    if (!isFiniteMetaPoint(point))
        return false;
    segment.setEnd(point);
    resizeWarpToEnds();
    pushPointsToElement();
    return true;
}

bool QxMetaLineFigure::setStartRadius(double r) {
    if (!std::isfinite(r))
        return false;
    radiusStart = r;
    if (QxMetaLineElement* element = getElement())
        element->setRadiusStart(r);
    // The element's setter has already recomputed its box, but before this resize, so the refresh
    // below is still needed.
    resizeWarpToEnds();
    refreshElementWarp();
    return true;
}

bool QxMetaLineFigure::setEndRadius(double r) {
    if (!std::isfinite(r))
        return false;
    radiusEnd = r;
    if (QxMetaLineElement* element = getElement())
        element->setRadiusEnd(r);
    resizeWarpToEnds();
    refreshElementWarp();
    return true;
}

void QxMetaLineFigure::pushPointsToElement() {
    if (QxMetaLineElement* element = getElement()) {
        element->setStart(segment.getStart());
        element->setEnd(segment.getEnd());
    }
    // Hands over a warp resized meanwhile; this recomputes the box.
    refreshElementWarp();
}

void QxMetaLineFigure::endChange() {
    if (!inChange)
        return;
    inChange = false;
    // The element still holds its earlier end points here, so it leaves the field before they are
    // overwritten.
    withdrawIf(isRegistered());
    pushPointsToElement();
    readdIf(isRegistered());
}

bool QxMetaLineFigure::transform(const Qx3DTMatrix& m) {
    withdrawIf(isRegisteredForGeometry());
    segment = Qx3DSegment(segment.getStart().transformed(m), segment.getEnd().transformed(m));
    resizeWarpToEnds();
    // During a drag only the figure's copy and warp follow the matrix; the element stays withdrawn
    // and unchanged until endChange.
    if (!inChange) {
        pushPointsToElement();
        readdIf(isRegisteredForGeometry());
    }
    return true;
}

QxUndoRecord* QxMetaLineFigure::transformWithUndo(const Qx3DTMatrix& m) {
    withdrawIf(isRegisteredForGeometry());
    // The snapshot must be made before segment changes. The record is allocated here and passes to
    // the caller.
    auto* record = new QxMetaLineUndoRecord(*this);
    // Drops drag movement the element has not received: with the element's start at x = 0 and the
    // figure's at 3, a shift by 5 gives 5, not 8.
    if (const QxMetaLineElement* element = getElement())
        segment = Qx3DSegment(element->getStart(), element->getEnd());
    segment = Qx3DSegment(segment.getStart().transformed(m), segment.getEnd().transformed(m));
    resizeWarpToEnds();
    if (!inChange) {
        pushPointsToElement();
        readdIf(isRegisteredForGeometry());
    }
    return record;
}

void QxMetaLineFigure::getVertices(std::vector<Qx3DPoint>& vertices) const {
    vertices.push_back(segment.getStart());
    vertices.push_back(segment.getEnd());
}

// Each control point gets the address of the figure's own end point, so it refers to the copy that
// leads during a drag. Its first argument is the index offsetEnds tests.
void QxMetaLineFigure::collectControlPoints(std::vector<QxControlPoint*>& points, bool) {
    points.push_back(new QxControlPoint(0, &segment.getStart(), this, 0));
    points.push_back(new QxControlPoint(1, &segment.getEnd(), this, 0));
}

void QxMetaLineFigure::offsetEnds(const std::vector<Qx3DPoint>& offsets,
                                  const std::vector<int>& indices, double sign) {
    withdrawIf(isRegisteredForGeometry());
    // Surplus entries in the longer list are ignored. An index listed twice moves its end point
    // twice, since each offset is added to the current position.
    const std::size_t count = std::min(offsets.size(), indices.size());
    for (std::size_t c = 0; c < count; ++c) {
        const Qx3DPoint d = offsets[c] * sign;
        if (indices[c] == 0)
            segment.setStart(segment.getStart() + d);
        else if (indices[c] == 1)
            segment.setEnd(segment.getEnd() + d);
    }
    resizeWarpToEnds();
    if (!inChange) {
        pushPointsToElement();
        readdIf(isRegisteredForGeometry());
    }
}

void QxMetaLineFigure::offsetControlPoints(const std::vector<Qx3DPoint>& offsets,
                                           const std::vector<int>& indices, bool) {
    offsetEnds(offsets, indices, 1.0);
}

void QxMetaLineFigure::unmoveControlPoints(const std::vector<Qx3DPoint>& offsets,
                                           const std::vector<int>& indices) {
    offsetEnds(offsets, indices, -1.0);
}

// The influence function plays no part, and both lists are left as they came although they are
// passed by mutable reference.
void QxMetaLineFigure::moveControlPoints(std::vector<Qx3DPoint>& offsets, std::vector<int>& indices,
                                         const QxInfluenceFunction&) {
    offsetEnds(offsets, indices, 1.0);
}

// Going through transform brings the withdrawal, the warp resize and the deferral during a drag
// along.
void QxMetaLineFigure::translateBy(const Qx3DPoint& d) {
    transform(translationMatrix(d));
}

void QxMetaLineFigure::turnAbout(const Qx3DTMatrix& r, const Qx3DPoint& pivot) {
    transform(rotationAboutPivot(r, pivot));
}
