/*
 * Frames a kind's own wire drawing with the shared colour and GL state, and passes the figure's
 * boxes through the kind's narrowing.
 */
#include "metaball/QxMetaWireDrawer.h"

#include "metaball/QxMetaFigure.h"
#include "metaball/QxMetaWireDrawing.h"

QxMetaWireDrawer::QxMetaWireDrawer(int pickMode, QxMetaFigure* owner, bool everyPass)
    : QxFigureDrawer(pickMode, owner), everyPass_(everyPass) {}

void QxMetaWireDrawer::drawPart(int&, int, bool, bool selected, bool secondPass,
                                QxGLEngine& engine) {
    if (secondPass && !everyPass_)
        return;
    // The cast relies on the constructor accepting only a QxMetaFigure as owner.
    beginMetaWire(engine, *static_cast<const QxMetaFigure*>(figure), selected);
    drawWire(engine);
    endMetaWire();
}

void QxMetaWireDrawer::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                      double& minY, double& minZ) const {
    figure->getBoundingBox(maxX, maxY, maxZ, minX, minY, minZ);
    narrowToShown(maxX, maxY, maxZ, minX, minY, minZ, nullptr);
}

// The figure takes its box under m first; m is then passed on because the kind must know which
// frame the box is in to narrow it.
void QxMetaWireDrawer::getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ,
                                                 double& minX, double& minY, double& minZ,
                                                 const Qx3DTMatrix& m) const {
    figure->getTransformedBoundingBox(maxX, maxY, maxZ, minX, minY, minZ, m);
    narrowToShown(maxX, maxY, maxZ, minX, minY, minZ, &m);
}
