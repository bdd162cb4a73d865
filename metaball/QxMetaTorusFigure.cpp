/*
 * Moves, scales and turns a torus figure by rewriting its own copies of centre, angles and radii,
 * which pushToElement() hands to the element. Each of these changes is bracketed: withdrawIf()
 * comes before the first new value and commitGeometry() after the last. Both transform methods
 * also resize the warp once the new radii are stored. The old frame is built from the angles
 * before takeRoundFrameAngles() replaces them.
 */
#include "metaball/QxMetaTorusFigure.h"

#include "geometry/QxTransforms.h"
#include "metaball/QxMetaFalloff.h"
#include "metaball/QxMetaPlacedKindFigureImpl.h"
#include "metaball/QxMetaTorusDrawer.h"
#include "metaball/QxMetaTorusElement.h"
#include "metaball/QxMetaTorusUndoRecord.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double smallestRadius = 5e-05;

} // namespace

using qx_meta_placed::column;
using qx_meta_placed::degree;
using qx_meta_placed::linearImage;

template class QxMetaKindFigure<QxMetaTorusFigure, QxMetaTorusElement, QxMetaTorusDrawer>;
template class QxMetaPlacedKindFigure<QxMetaTorusFigure, QxMetaTorusElement, QxMetaTorusDrawer,
                                      QxMetaTorusUndoRecord>;

QxMetaTorusFigure::QxMetaTorusFigure() = default;

QxMetaTorusFigure::QxMetaTorusFigure(const QxMetaTorusFigure& other) : QxMetaPlacedKindFigure() {
    copyFrom(other);
}

QxMetaTorusFigure::~QxMetaTorusFigure() = default;

Qx3DTMatrix QxMetaTorusFigure::getPlacement() const {
    Qx3DTMatrix r;
    makeRotationMatrix(r, angle[0] * degree, angle[1] * degree, angle[2] * degree);
    r(0, 3) = centre.x;
    r(1, 3) = centre.y;
    r(2, 3) = centre.z;
    return r;
}

void QxMetaTorusFigure::takeSizes(const QxMetaTorusElement& element) {
    outerRadius = element.getOuterRadius();
    innerRadius = element.getInnerRadius();
}

void QxMetaTorusFigure::takeSizes(const QxMetaTorusFigure& other) {
    outerRadius = other.outerRadius;
    innerRadius = other.innerRadius;
}

// Works without an element too; then only the figure's copies are set.
void QxMetaTorusFigure::setShapeParameters(double outer, double inner, double ax, double ay,
                                           double az, const Qx3DPoint& point) {
    if (QxMetaTorusElement* element = getElement())
        element->setParameters(outer, inner, ax, ay, az, point);
    outerRadius = outer;
    innerRadius = inner;
    angle[0] = ax;
    angle[1] = ay;
    angle[2] = az;
    centre = point;
}

void QxMetaTorusFigure::pushToElement() {
    // The warp goes over first, so that setParameters(), which ends in update(), computes the
    // field box with it.
    refreshElementWarp();
    if (QxMetaTorusElement* element = getElement())
        element->setParameters(outerRadius, innerRadius, angle[0], angle[1], angle[2], centre);
}

void QxMetaTorusFigure::resizeWarpForRadii() {
    if (warp == nullptr)
        return;
    // S is twice the visible outer radius, 2N twice the visible tube diameter.
    const auto n = static_cast<float>(metaSurfaceRatio * (outerRadius - innerRadius));
    // For radii 3 and 1, n is 2 * metaSurfaceRatio, so the warp measures 4 + 2 * metaSurfaceRatio
    // in x and y and 4 * metaSurfaceRatio in z.
    const auto s = n + static_cast<float>(outerRadius + innerRadius);
    resizeWarp(s, s, 2.0f * n);
}

bool QxMetaTorusFigure::transform(const Qx3DTMatrix& m) {
    withdrawIf(isRegisteredForGeometry());
    centre = centre.transformed(m);
    Qx3DTMatrix r;
    makeRotationMatrix(r, angle[0] * degree, angle[1] * degree, angle[2] * degree);
    const Qx3DPoint ux = linearImage(m, column(r, 0));
    const Qx3DPoint uy = linearImage(m, column(r, 1));
    const Qx3DPoint uz = linearImage(m, column(r, 2));
    // The frame follows the unit axes, so a tube of no thickness keeps its
    // orientation.
    takeRoundFrameAngles(ux, uz, true);
    // Taken before outerRadius is overwritten; an outer radius that is tiny or negative gives 0
    // instead of a division. With radii 4 and 1 and axis images of length 2 and 3, the outer
    // radius becomes min(8, 12) = 8 and the inner 8 * 0.25 = 2.
    const double ratio = outerRadius < smallestRadius ? 0.0 : innerRadius / outerRadius;
    const double o = std::fabs(outerRadius);
    outerRadius = std::min(o * ux.length(), o * uy.length());
    innerRadius = outerRadius * ratio;
    resizeWarpForRadii();
    commitGeometry();
    return true;
}

QxUndoRecord* QxMetaTorusFigure::transformWithUndo(const Qx3DTMatrix& m) {
    // Made before anything changes, so that it can hold the old state.
    auto* record = new QxMetaTorusUndoRecord(*this);
    withdrawIf(isRegisteredForGeometry());
    const double tube = (outerRadius - innerRadius) / 2.0;
    const double d = metaSurfaceRatio * tube;
    const double vo = (outerRadius + innerRadius) / 2.0 + d;
    Qx3DTMatrix r;
    makeRotationMatrix(r, angle[0] * degree, angle[1] * degree, angle[2] * degree);
    const Qx3DPoint newCentre = centre.transformed(m);
    // Measuring from the moved centre removes the translation in m. The member centre must keep
    // its old value until all three images are taken.
    const Qx3DPoint x = (centre + column(r, 0) * vo).transformed(m) - newCentre;
    const Qx3DPoint y = (centre + column(r, 1) * vo).transformed(m) - newCentre;
    const Qx3DPoint z = (centre + column(r, 2) * d).transformed(m) - newCentre;
    takeRoundFrameAngles(linearImage(m, column(r, 0)), linearImage(m, column(r, 2)), true);
    const double lx = x.length();
    const double ly = y.length();
    // Takes the length that departs more from vo, and y on a tie. Doubling only the local x
    // direction of a torus with radii 3 and 1 gives lx = 2 * vo and ly = vo, so lx is taken, while
    // the visible tube stays metaSurfaceRatio and newTube is 1 again.
    const double newVisibleOuter = std::fabs(ly - vo) < std::fabs(lx - vo) ? lx : ly;
    const double visibleTube = z.length();
    const double newTube = visibleTube / metaSurfaceRatio;
    const double newRing = newVisibleOuter - visibleTube;
    outerRadius = newRing + newTube;
    innerRadius = newRing - newTube;
    centre = newCentre;
    resizeWarpForRadii();
    commitGeometry();
    return record;
}

void QxMetaTorusFigure::turnAbout(const Qx3DTMatrix& q, const Qx3DPoint& pivot) {
    withdrawIf(isRegisteredForGeometry());
    // The centre turns about the pivot, the axes by q alone, since directions have no position. A
    // turn changes no length, so the radii and the warp size stay.
    centre = centre.transformed(rotationAboutPivot(q, pivot));
    Qx3DTMatrix r;
    makeRotationMatrix(r, angle[0] * degree, angle[1] * degree, angle[2] * degree);
    takeRoundFrameAngles(linearImage(q, column(r, 0)), linearImage(q, column(r, 2)), false);
    commitGeometry();
}
