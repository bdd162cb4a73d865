/*
 * Issues immediate-mode OpenGL calls for metaball wires and trims bounding boxes. A drawer calls
 * beginMetaWire, draws its loops and axis lines, then calls endMetaWire, since lighting stays off
 * in between. The helpers for axis ends and boxes only compute values and touch no GL state.
 */
#include "metaball/QxMetaWireDrawing.h"

#include "figures/core/QxApplicationOptions.h"
#include "figures/core/QxGLEngine.h"
#include "figures/materials/QxMaterial.h"
#include "metaball/QxMetaFigure.h"

#include <GL/gl.h>

#include <cstdint>

void beginMetaWire(QxGLEngine& engine, const QxMetaFigure& figure, bool selected) {
    if (selected) {
        engine.setColor(engine.getSelectionColor());
    } else {
        const QxMaterial* material = figure.getMaterial();
        engine.setColor(material ? material->getDiffuse() : engine.getFigureFrameColor());
    }
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
}

// Lighting is switched on whatever its state was before beginMetaWire, and texturing stays off.
void endMetaWire() {
    glEnable(GL_LIGHTING);
}

void drawLineLoops(const Qx3DPoint* points, int loopCount, int pointsPerLoop) {
    for (int loop = 0; loop < loopCount; ++loop) {
        glBegin(GL_LINE_LOOP);
        for (int i = 0; i < pointsPerLoop; ++i) {
            // Loops lie one after another: with 32 points per loop, point 3 of loop 1 is at index
            // 35.
            const Qx3DPoint& p = points[loop * pointsPerLoop + i];
            glVertex3d(p.x, p.y, p.z);
        }
        glEnd();
    }
}

void drawAxisLines(QxGLEngine& engine, const Qx3DPoint& centre, const Qx3DPoint ends[3]) {
    const QxApplicationOptions& options = getApplicationOptions();
    const std::uint32_t colours[3] = {options.axisColorX, options.axisColorY, options.axisColorZ};
    for (int k = 0; k < 3; ++k) {
        // The wire colour is not restored afterwards, so loops in that colour are to be drawn
        // before the axes.
        engine.setColor(colours[k]);
        glBegin(GL_LINES);
        glVertex3d(centre.x, centre.y, centre.z);
        glVertex3d(ends[k].x, ends[k].y, ends[k].z);
        glEnd();
    }
}

void placeAxisEnds(const Qx3DTMatrix& m, double a, double b, double c, Qx3DPoint ends[3]) {
    ends[0] = Qx3DPoint(a, 0, 0).transformed(m);
    ends[1] = Qx3DPoint(0, b, 0).transformed(m);
    ends[2] = Qx3DPoint(0, 0, c).transformed(m);
}

void shrinkBoxBy(double band, double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                 double& minZ) {
    maxX -= band;
    maxY -= band;
    maxZ -= band;
    minX += band;
    minY += band;
    minZ += band;
}

void shrinkBoxByCornerBand(double corner, double& maxX, double& maxY, double& maxZ, double& minX,
                           double& minY, double& minZ) {
    constexpr double outsideShown = 0.545797981052593;
    // A corner of 2 takes about 1.09 off each side.
    shrinkBoxBy(outsideShown * corner, maxX, maxY, maxZ, minX, minY, minZ);
}
