/*
 * Supplies the default drawing loops and box arithmetic that drawers share. The base class reaches
 * the content through the virtual drawPart and getBoundingBox; the figure drawer takes its
 * selection and boxes from its figure instead.
 */
#include "figures/core/QxDrawer.h"

#include "figures/core/QxModelFigure.h"

#include <cmath>

void QxDrawer::draw(bool wireframe, bool selected, bool secondPass, QxGLEngine& engine) {
    const int n = getPartCount();
    for (int part = 0; part < n; ++part) {
        // Each part starts from the preset of 1; the estimates are dropped here.
        int load = 1;
        drawPart(load, part, wireframe, selected, secondPass, engine);
    }
}

void QxDrawer::drawHighlight(int, bool, QxGLEngine&) {}

void QxDrawer::drawTwoPass(int part, bool wireframe, QxGLEngine& engine) {
    int load = 1;
    if (wireframe) {
        drawPart(load, part, true, false, false, engine);
        return;
    }
    drawPart(load, part, false, false, false, engine);
    // The first pass may have overwritten the load, so it is preset again.
    load = 1;
    drawPart(load, part, false, false, true, engine);
}

void QxDrawer::getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                         double& minY, double& minZ, const Qx3DTMatrix& m) const {
    double bMaxX, bMaxY, bMaxZ, bMinX, bMinY, bMinZ;
    getBoundingBox(bMaxX, bMaxY, bMaxZ, bMinX, bMinY, bMinZ);
    const double c[3] = {(bMaxX + bMinX) / 2, (bMaxY + bMinY) / 2, (bMaxZ + bMinZ) / 2};
    // The box is held as a centre and half sides, which lets each axis be transformed without
    // visiting eight corners.
    const double h[3] = {bMaxX - c[0], bMaxY - c[1], bMaxZ - c[2]};
    double outMax[3], outMin[3];
    for (int r = 0; r < 3; ++r) {
        const double centre = m(r, 0) * c[0] + m(r, 1) * c[1] + m(r, 2) * c[2] + m(r, 3);
        // Absolute values add up the farthest reach along each axis. For half sides 1, 1, 0 turned
        // 45 degrees about z, the x extent is 0.707 + 0.707 = 1.414. Only the first three rows of
        // m are read, so it must be affine.
        const double extent =
            std::fabs(m(r, 0) * h[0]) + std::fabs(m(r, 1) * h[1]) + std::fabs(m(r, 2) * h[2]);
        outMax[r] = centre + extent;
        outMin[r] = centre - extent;
    }
    maxX = outMax[0];
    maxY = outMax[1];
    maxZ = outMax[2];
    minX = outMin[0];
    minY = outMin[1];
    minZ = outMin[2];
}

bool QxFigureDrawer::isSelected() const {
    // A null figure counts as not selected; the box methods below need a figure.
    return figure && figure->isSelected();
}

// The part argument is ignored.
void QxFigureDrawer::drawHighlight(int, bool, QxGLEngine& engine) {
    int load = 1;
    drawPart(load, 0, true, true, false, engine);
}

void QxFigureDrawer::getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ,
                                               double& minX, double& minY, double& minZ,
                                               const Qx3DTMatrix& m) const {
    figure->getTransformedBoundingBox(maxX, maxY, maxZ, minX, minY, minZ, m);
}

void QxFigureDrawer::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                    double& minY, double& minZ) const {
    figure->getBoundingBox(maxX, maxY, maxZ, minX, minY, minZ);
}
