/*
 * Instantiates the axial drawer for cones; constructor and framePoints pass the same 1 and true,
 * so listed points and drawn frame agree.
 */
#include "metaball/QxMetaConeDrawer.h"

#include "metaball/QxMetaAxialDrawerImpl.h"
#include "metaball/QxMetaConeFigure.h"

template class QxMetaAxialDrawer<QxMetaConeDrawer, QxMetaConeFigure>;

QxMetaConeDrawer::QxMetaConeDrawer(int pickMode, QxMetaConeFigure* owner)
    : QxMetaAxialDrawer(pickMode, owner, 1, true) {}

std::vector<Qx3DPoint> QxMetaConeDrawer::framePoints(const QxMetaConeFigure& f) {
    return metaAxialDrawing::framePoints(f, 1, true);
}
