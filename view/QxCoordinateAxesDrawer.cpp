/*
 * Draws three coloured lines from the origin of the current coordinate system. For each draw,
 * drawPart combines the frame from getFrame with a length taken from the engine's camera, so
 * neither is cached and a changed system or zoom shows at the next drawing. The bounding box uses
 * the same frame but ignores the length.
 */
#include "view/QxCoordinateAxesDrawer.h"

#include "figures/core/QxApplicationOptions.h"
#include "figures/core/QxDocumentLookups.h"
#include "figures/core/QxGLEngine.h"
#include "geometry/QxCamera.h"

#include <GL/gl.h>

void QxCoordinateAxesDrawer::getFrame(Qx3DPoint& origin, Qx3DPoint axes[3]) const {
    const Qx3DPoint zero(0, 0, 0);
    const Qx3DPoint units[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    origin = coordinates != nullptr ? coordinates->ucsToWorld(zero) : zero;
    for (int k = 0; k < 3; ++k) {
        // ucsToWorld maps points, so the mapped origin is subtracted to leave a pure direction.
        axes[k] = coordinates != nullptr ? coordinates->ucsToWorld(units[k]) - origin : units[k];
    }
}

double QxCoordinateAxesDrawer::axisLength(const QxGLEngine& engine) {
    const QxCamera* camera = engine.getCamera();
    if (camera == nullptr || camera->expandRatio == 0.0) {
        return 0.0;
    }
    // With viewRadius 100 and expandRatio 2 the length is 12.625. Doubling the ratio halves it,
    // which cancels the zoom on screen.
    return camera->viewRadius * 1.01 / camera->expandRatio / 4;
}

void QxCoordinateAxesDrawer::drawPart(int& /*load*/, int /*part*/, bool /*wireframe*/,
                                      bool /*selected*/, bool secondPass, QxGLEngine& engine) {
    if (secondPass) {
        return;
    }
    const double length = axisLength(engine);
    Qx3DPoint origin;
    Qx3DPoint axes[3];
    getFrame(origin, axes);
    const QxApplicationOptions& options = getApplicationOptions();
    const std::uint32_t colours[3] = {options.metaballAxisColorX, options.metaballAxisColorY,
                                      options.metaballAxisColorZ};
    // Squeezing the lines into the nearest sliver of the depth range puts them in front of figures
    // drawn with the normal range. The engine's own range must be restored afterwards, or later
    // drawing would land in this sliver too.
    glDepthRange(0.0, 0.00008);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    for (int k = 0; k < 3; ++k) {
        const Qx3DPoint end = origin + axes[k] * length;
        engine.setColor(colours[k]);
        glBegin(GL_LINES);
        glVertex3d(origin.x, origin.y, origin.z);
        glVertex3d(end.x, end.y, end.z);
        glEnd();
    }
    glEnable(GL_LIGHTING);
    glDepthRange(engine.getDepthNear(), engine.getDepthFar());
}

void QxCoordinateAxesDrawer::getBoundingBox(double& maxX, double& maxY, double& maxZ,
                                            double& minX, double& minY, double& minZ) const {
    Qx3DPoint origin;
    Qx3DPoint axes[3];
    getFrame(origin, axes);
    maxX = minX = origin.x;
    maxY = minY = origin.y;
    maxZ = minZ = origin.z;
}
