/*
 * Keeps an ellipsoid figure's own centre, angles and radii and carries them through edits and
 * transforms to its element. The exponents are held by the element alone. transform,
 * transformWithUndo and turnAbout share one order: withdraw the figure if it is registered, change
 * its values, then commit. A general matrix goes through adoptAxes, which reads new radii and
 * angles from the three transformed axis vectors, while a pure turn leaves the radii as they are.
 */
#include "metaball/QxMetaEllipsoidFigure.h"

#include "geometry/QxTransforms.h"
#include "metaball/QxMetaEllipsoidDrawer.h"
#include "metaball/QxMetaEllipsoidElement.h"
#include "metaball/QxMetaEllipsoidUndoRecord.h"
#include "metaball/QxMetaFalloff.h"
#include "metaball/QxMetaLocalFrame.h"
#include "metaball/QxMetaPlacedKindFigureImpl.h"

#include <cstdint>

using qx_meta_placed::column;
using qx_meta_placed::linearImage;

template class QxMetaKindFigure<QxMetaEllipsoidFigure, QxMetaEllipsoidElement,
                                QxMetaEllipsoidDrawer>;
template class QxMetaPlacedKindFigure<QxMetaEllipsoidFigure, QxMetaEllipsoidElement,
                                      QxMetaEllipsoidDrawer, QxMetaEllipsoidUndoRecord>;

QxMetaEllipsoidFigure::QxMetaEllipsoidFigure() = default;

QxMetaEllipsoidFigure::QxMetaEllipsoidFigure(const QxMetaEllipsoidFigure& other)
    : QxMetaPlacedKindFigure() {
    copyFrom(other);
}

QxMetaEllipsoidFigure::~QxMetaEllipsoidFigure() = default;

Qx3DTMatrix QxMetaEllipsoidFigure::getPlacement() const {
    return metaLocalToWorld(angle[0], angle[1], angle[2], centre);
}

void QxMetaEllipsoidFigure::takeSizes(const QxMetaEllipsoidElement& element) {
    for (int k = 0; k < 3; ++k)
        radius[k] = element.getRadius(k);
}

void QxMetaEllipsoidFigure::takeSizes(const QxMetaEllipsoidFigure& other) {
    for (int k = 0; k < 3; ++k)
        radius[k] = other.radius[k];
}

void QxMetaEllipsoidFigure::setShapeParameters(const double radii[3], const double exponents[3],
                                               double ax, double ay, double az,
                                               const Qx3DPoint& point) {
    // The detour through a signed 64-bit integer gives negative exponents a defined result: -1.0
    // becomes 4294967295, which the element clamps to 12, and 2.9 is cut to 2. Without an element
    // the exponents are dropped.
    if (QxMetaEllipsoidElement* element = getElement())
        element->setParameters(radii[0], radii[1], radii[2],
                               static_cast<std::uint32_t>(static_cast<std::int64_t>(exponents[0])),
                               static_cast<std::uint32_t>(static_cast<std::int64_t>(exponents[1])),
                               static_cast<std::uint32_t>(static_cast<std::int64_t>(exponents[2])),
                               ax, ay, az, point);
    // The figure keeps the radii as given, while the element holds them clamped.
    for (int k = 0; k < 3; ++k)
        radius[k] = radii[k];
    angle[0] = ax;
    angle[1] = ay;
    angle[2] = az;
    centre = point;
}

void QxMetaEllipsoidFigure::pushToElement() {
    // The warp has to be refreshed first, because setParameters runs update, which computes the
    // field box and warped centre from it.
    refreshElementWarp();
    if (QxMetaEllipsoidElement* element = getElement())
        element->setParameters(radius[0], radius[1], radius[2], element->getExponent(0),
                               element->getExponent(1), element->getExponent(2), angle[0], angle[1],
                               angle[2], centre);
}

// Takes the scaled half-axis vectors. Their lengths become the radii, so (3, 4, 0) gives 5, but
// only x and z set the angles: a shear that tilts y survives just in y's length. The warp is then
// resized to the full visible extent, twice the ratio times each radius.
void QxMetaEllipsoidFigure::adoptAxes(const Qx3DPoint& x, const Qx3DPoint& y, const Qx3DPoint& z) {
    // A collapsed axis gives angles 0; parallel axes keep the old frame.
    takeRoundFrameAngles(x, z, true);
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
    // Built with a zero origin, because only the directions of the local axes are needed.
    const Qx3DTMatrix r = metaLocalToWorld(angle[0], angle[1], angle[2], Qx3DPoint(0, 0, 0));
    adoptAxes(linearImage(m, column(r, 0) * radius[0]), linearImage(m, column(r, 1) * radius[1]),
              linearImage(m, column(r, 2) * radius[2]));
    commitGeometry();
    return true;
}

QxUndoRecord* QxMetaEllipsoidFigure::transformWithUndo(const Qx3DTMatrix& m) {
    // Created before anything changes, so that it can take the old values; the caller receives the
    // pointer and must see to its release.
    auto* record = new QxMetaEllipsoidUndoRecord(*this);
    withdrawIf(isRegisteredForGeometry());
    const Qx3DTMatrix r = metaLocalToWorld(angle[0], angle[1], angle[2], Qx3DPoint(0, 0, 0));
    const Qx3DPoint newCentre = centre.transformed(m);
    // Subtracting the moved centre cancels the translation: under a shift by (5, 0, 0) the vector
    // stays as it was and so does its radius. The old centre is needed for all three tips, so it
    // is replaced only afterwards.
    const Qx3DPoint x = (centre + column(r, 0) * radius[0]).transformed(m) - newCentre;
    const Qx3DPoint y = (centre + column(r, 1) * radius[1]).transformed(m) - newCentre;
    const Qx3DPoint z = (centre + column(r, 2) * radius[2]).transformed(m) - newCentre;
    centre = newCentre;
    adoptAxes(x, y, z);
    commitGeometry();
    return record;
}

// The pivot affects only the centre, and the axes just turn with q. A quarter turn about z round
// pivot (1, 0, 0) takes a centre at (3, 0, 0) to (1, 2, 0). Lengths do not change, so unit axes
// suffice and the warp keeps its size.
void QxMetaEllipsoidFigure::turnAbout(const Qx3DTMatrix& q, const Qx3DPoint& pivot) {
    withdrawIf(isRegisteredForGeometry());
    centre = centre.transformed(rotationAboutPivot(q, pivot));
    const Qx3DTMatrix r = metaLocalToWorld(angle[0], angle[1], angle[2], Qx3DPoint(0, 0, 0));
    takeRoundFrameAngles(linearImage(q, column(r, 0)), linearImage(q, column(r, 2)), false);
    commitGeometry();
}
