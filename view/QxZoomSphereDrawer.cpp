/*
 * Draws the sphere's outline as three circles on top of the scene and reports its box. The centre
 * is converted to user coordinates when it is set, and the points are converted back to world
 * coordinates while drawing. Without a document both conversions are skipped and the coordinates
 * pass unchanged.
 */
#include "view/QxZoomSphereDrawer.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxGLEngine.h"
#include "geometry/QxMaxMinBox.h"
#include "geometry/QxDegreeTables.h"

#include <GL/gl.h>

namespace {
// Nearer than the surfaces at the same depth, so the outline stays visible.
constexpr double outlineDepthStep = 0.00008;
constexpr int circleStep = 10; // degrees between outline points

CMy3DViewDoc* documentOf(QxViewManagerServices* manager) {
    return manager ? manager->document() : nullptr;
}
} // namespace

void QxZoomSphereDrawer::setCentre(const Qx3DPoint& worldPoint) {
    CMy3DViewDoc* doc = documentOf(viewManager);
    centre = doc ? doc->worldToUcs(worldPoint) : worldPoint;
}

void QxZoomSphereDrawer::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                        double& minY, double& minZ) const {
    centredBox(centre, radius, maxX, maxY, maxZ, minX, minY, minZ);
}

void QxZoomSphereDrawer::drawPart(int& load, int part, bool wireframe, bool selected,
                                  bool secondPass, QxGLEngine& engine) {
    (void)load;
    (void)part;
    (void)wireframe;
    (void)selected;
    (void)secondPass;
    GLint renderMode = GL_RENDER;
    glGetIntegerv(GL_RENDER_MODE, &renderMode);
    // In selection mode anything drawn could register as a hit, so the outline stays out of
    // picking.
    if (renderMode == GL_SELECT)
        return;

    const double depthNear = engine.getDepthNear();
    const double depthFar = engine.getDepthFar();
    // Near and far move by the same small amount, so the outline's depths keep their order and
    // spacing and are just pulled towards the viewer.
    glDepthRange(depthNear - outlineDepthStep, depthFar - outlineDepthStep);
    // White in XOR inverts the colour bits already there, which makes the line show on light and
    // dark surfaces. Lighting and texture are off because they would alter the white.
    engine.setColor(0xFFFFFF);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_COLOR_LOGIC_OP);
    glLogicOp(GL_XOR);

    const auto& sines = sinDegreeTable();
    const auto& cosines = cosDegreeTable();
    const CMy3DViewDoc* doc = documentOf(viewManager);
    auto vertex = [doc](const Qx3DPoint& ucsPoint) {
        const Qx3DPoint p = doc ? doc->ucsToWorld(ucsPoint) : ucsPoint;
        glVertex3d(p.x, p.y, p.z);
    };
    const double cx = centre.x;
    const double cy = centre.y;
    const double cz = centre.z;
    for (int loop = 0; loop < 3; ++loop) {
        glBegin(GL_LINE_LOOP);
        // 360 itself is left out, since GL_LINE_LOOP joins the last of the 36 points to the first.
        for (int degree = 0; degree < 360; degree += circleStep) {
            const double c = radius * static_cast<double>(cosines[degree]);
            const double s = radius * static_cast<double>(sines[degree]);
            // The loops lie in the xy, yz and zx planes. At 90 degrees, for example, the first one
            // reaches the point one radius from the centre along y.
            if (loop == 0)
                vertex(Qx3DPoint(cx + c, cy + s, cz));
            else if (loop == 1)
                vertex(Qx3DPoint(cx, cy + c, cz + s));
            else
                vertex(Qx3DPoint(cx + s, cy, cz + c));
        }
        glEnd();
    }

    glDisable(GL_COLOR_LOGIC_OP);
    glEnable(GL_LIGHTING);
    // The engine's own depth range is put back so that whatever is drawn next is not pulled
    // forward too.
    glDepthRange(depthNear, depthFar);
}
