/*
 * Keeps a ball figure's own centre and radius in step with its element, which the field reads. A
 * geometry change withdraws the figure if it is registered, alters the figure's values, pushes
 * them to the element and adds it back. While inChange is set, the push and the adding back are
 * left out, so the figure runs ahead of its element until endChange catches up. Control point
 * moves, translations and turns all go through transformCentre.
 */
#include "metaball/QxMetaBallFigure.h"

#include "figures/core/QxControlPoint.h"
#include "geometry/QxTransforms.h"
#include "metaball/QxMetaBallDrawer.h"
#include "metaball/QxMetaBallElement.h"
#include "metaball/QxMetaBallUndoRecord.h"
#include "metaball/QxMetaElementValues.h"
#include "metaball/QxMetaFalloff.h"
#include "metaball/QxMetaKindFigureImpl.h"

#include <algorithm>
#include <cmath>

// The template's members are defined in the Impl header, so this instantiation supplies them to
// files that include only the class header.
template class QxMetaKindFigure<QxMetaBallFigure, QxMetaBallElement, QxMetaBallDrawer>;

QxMetaBallFigure::QxMetaBallFigure() = default;

QxMetaBallFigure::QxMetaBallFigure(const QxMetaBallFigure& other) : QxMetaKindFigure() {
    assign(other);
}

QxMetaBallFigure::~QxMetaBallFigure() = default;

void QxMetaBallFigure::takeValues(QxMetaBallElement& element) {
    centre = element.getCentrePoint();
    radius = element.getRadius();
    element.owner = this;
}

void QxMetaBallFigure::takeValues(const QxMetaBallFigure& other) {
    centre = other.centre;
    radius = other.radius;
}

// Does no withdrawing or adding back itself, unlike transformCentre.
bool QxMetaBallFigure::setCentre(const Qx3DPoint& point) {
    if (!isFiniteMetaPoint(point))
        return false;
    centre = point;
    if (QxMetaBallElement* element = getElement())
        element->setCentre(point); // recomputes the box
    return true;
}

void QxMetaBallFigure::resizeWarpForRadius(double r) {
    // The warp spans the diameter of the visible surface, not of the influence sphere.
    const auto size = static_cast<float>(2.0 * metaSurfaceRatio * r);
    resizeWarp(size, size, size);
}

bool QxMetaBallFigure::setRadius(double r) {
    if (!std::isfinite(r))
        return false;
    // The figure keeps r as given while the element raises it: 0 stays 0 here but becomes 5e-05
    // there.
    radius = r;
    // The warp first: the element's box depends on its size.
    resizeWarpForRadius(r);
    refreshElementWarp();
    if (QxMetaBallElement* element = getElement())
        element->setRadius(r); // raised to the minimum there; recomputes the box
    return true;
}

// setRadius comes last because it also resizes the warp and recomputes the element's box,
// replacing the one setCentre made with the old radius.
void QxMetaBallFigure::pushToElement() {
    if (QxMetaBallElement* element = getElement())
        element->setCentre(centre);
    setRadius(radius);
}

void QxMetaBallFigure::endChange() {
    if (!inChange)
        return;
    inChange = false;
    // The element changes only between the withdrawal and the adding back, so the field does not
    // hold it with a half-updated box.
    withdrawIf(isRegistered());
    pushToElement();
    readdIf(isRegistered());
}

void QxMetaBallFigure::transformCentre(const Qx3DTMatrix& m) {
    withdrawIf(isRegisteredForGeometry());
    centre = centre.transformed(m);
    if (!inChange) {
        pushToElement();
        readdIf(isRegisteredForGeometry());
    }
}

bool QxMetaBallFigure::transform(const Qx3DTMatrix& m) {
    withdrawIf(isRegisteredForGeometry());
    centre = centre.transformed(m);
    // Lengths of the images of the three radius vectors (the linear part only).
    double length[3];
    for (int axis = 0; axis < 3; ++axis) {
        // Each length is that of a matrix column times the radius, so a translation has no effect
        // on it.
        length[axis] = radius * std::sqrt(m(0, axis) * m(0, axis) + m(1, axis) * m(1, axis) +
                                          m(2, axis) * m(2, axis));
    }
    // A ball has one radius, so one length is chosen: 1, 2, 3 give 1, and 3, 1, 2 give 2.
    radius = std::min(length[0], std::max(length[1], length[2]));
    resizeWarpForRadius(radius);
    if (!inChange) {
        pushToElement();
        readdIf(isRegisteredForGeometry());
    }
    return true;
}

QxUndoRecord* QxMetaBallFigure::transformWithUndo(const Qx3DTMatrix& m) {
    withdrawIf(isRegisteredForGeometry());
    // Made while centre and radius still hold their old values.
    auto* record = new QxMetaBallUndoRecord(*this);
    const Qx3DPoint newCentre = centre.transformed(m);
    const Qx3DPoint axes[3] = {{radius, 0, 0}, {0, radius, 0}, {0, 0, radius}};
    double length[3];
    for (int axis = 0; axis < 3; ++axis)
        length[axis] = ((centre + axes[axis]).transformed(m) - newCentre).length();
    const QxMetaBallElement* element = getElement();
    // Stretching x by 2 with radius 5 gives lengths 10, 5, 5 and differences 5, 0, 0, so the new
    // radius is 10.
    const double before = element ? element->getRadius() : radius;
    const double dx = std::fabs(length[0] - before);
    const double dy = std::fabs(length[1] - before);
    const double dz = std::fabs(length[2] - before);
    // The axis whose length changed most; ties go to the later axis.
    if (dx > dy && dx > dz)
        radius = length[0];
    else if (dy > dz)
        radius = length[1];
    else
        radius = length[2];
    // pushToElement resizes the warp too, but it is skipped during a change, so the warp is sized
    // here as well.
    resizeWarpForRadius(radius);
    centre = newCentre;
    if (!inChange) {
        pushToElement();
        readdIf(isRegisteredForGeometry());
    }
    return record;
}

void QxMetaBallFigure::getVertices(std::vector<Qx3DPoint>& vertices) const {
    vertices.push_back(centre);
}

void QxMetaBallFigure::collectControlPoints(std::vector<QxControlPoint*>& points, bool) {
    points.push_back(new QxControlPoint(0, &centre, this, 0));
}

void QxMetaBallFigure::offsetControlPoints(const std::vector<Qx3DPoint>& offsets,
                                           const std::vector<int>&, bool) {
    // A ball has a single control point, so only the first offset counts and the indices are
    // ignored.
    if (offsets.empty())
        return;
    transformCentre(translationMatrix(offsets.front()));
}

void QxMetaBallFigure::unmoveControlPoints(const std::vector<Qx3DPoint>& offsets,
                                           const std::vector<int>& indices) {
    if (offsets.empty() || indices.empty())
        return;
    // Moving by the negated offset reverses offsetControlPoints, apart from rounding.
    transformCentre(translationMatrix(-offsets.front()));
}

void QxMetaBallFigure::moveControlPoints(std::vector<Qx3DPoint>& offsets, std::vector<int>& indices,
                                         const QxInfluenceFunction&) {
    offsetControlPoints(offsets, indices, true);
}

void QxMetaBallFigure::translateBy(const Qx3DPoint& d) {
    transformCentre(translationMatrix(d));
}

void QxMetaBallFigure::turnAbout(const Qx3DTMatrix& r, const Qx3DPoint& pivot) {
    // Only the centre travels around the pivot; radius and warp are not turned.
    transformCentre(rotationAboutPivot(r, pivot));
}

void QxMetaBallFigure::afterWeightNegated(QxMetaBallElement& element) {
    // A weight of 1 has become -1, which the short path would ignore if the flag stayed set.
    element.updateSimpleFlag();
}
