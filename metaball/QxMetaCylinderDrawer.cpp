/*
 * Instantiates the shared axial drawer for cylinders and passes the same arguments, 2 and false,
 * to the drawer and to its frame points.
 */
#include "metaball/QxMetaCylinderDrawer.h"

#include "metaball/QxMetaAxialDrawerImpl.h"
#include "metaball/QxMetaCylinderFigure.h"

template class QxMetaAxialDrawer<QxMetaCylinderDrawer, QxMetaCylinderFigure>;

QxMetaCylinderDrawer::QxMetaCylinderDrawer(int pickMode, QxMetaCylinderFigure* owner)
    : QxMetaAxialDrawer(pickMode, owner, 2, false) {}

std::vector<Qx3DPoint> QxMetaCylinderDrawer::framePoints(const QxMetaCylinderFigure& f) {
    return metaAxialDrawing::framePoints(f, 2, false);
}
