/*
 * Draws a camera path in immediate-mode OpenGL, one station per call, reading the figure's current
 * QxCameraPath each time so that no geometry is cached here. A part owns the lines from its
 * station to the next, so the parts together give the whole path and no line is drawn twice.
 * Highlighting runs through the same code with the selection colour.
 */
#include "figures/basic/QxCameraPathDrawer.h"

#include "figures/basic/QxCameraPath.h"
#include "figures/basic/QxCameraPathFigure.h"
#include "figures/core/QxGLEngine.h"
#include "geometry/QxCamera.h"
#include "geometry/QxRotationAngles.h"
#include "geometry/QxTransforms.h"

#include <GL/gl.h>

namespace {

void vertex(const Qx3DPoint& p) {
    glVertex3d(p.x, p.y, p.z);
}

void line(const Qx3DPoint& a, const Qx3DPoint& b) {
    vertex(a);
    vertex(b);
}

// Four barbs of length h from the tip back along the direction from `from`,
// 30 degrees off it.
void arrowHead(const Qx3DPoint& from, const Qx3DPoint& tip, double h) {
    // The barbs are laid out around a local z axis, which these angles turn onto the path
    // direction. If no angles can be found, no head is drawn.
    double ax = 0.0;
    double ay = 0.0;
    if (!directionToRotationAnglesXY((tip - from).normalized(), ax, ay))
        return;
    Qx3DTMatrix r;
    makeRotationMatrix(r, ax, ay, 0.0);
    // sin 30° = 0.5 and cos 30° is about 0.866, so h = 2 gives barbs 1 to the side and 1.732 back,
    // again about 2 long.
    const double side = 0.5 * h;
    const double back = -0.866 * h;
    const Qx3DPoint barbs[4] = {
        {side, 0, back}, {-side, 0, back}, {0, side, back}, {0, -side, back}};
    glBegin(GL_LINES);
    for (const Qx3DPoint& b : barbs) {
        // Only the rotation part of the matrix is applied; the tip is added afterwards as the
        // barb's origin.
        const Qx3DPoint turned(r(0, 0) * b.x + r(0, 1) * b.y + r(0, 2) * b.z,
                               r(1, 0) * b.x + r(1, 1) * b.y + r(1, 2) * b.z,
                               r(2, 0) * b.x + r(2, 1) * b.y + r(2, 2) * b.z);
        line(tip, tip + turned);
    }
    glEnd();
}

} // namespace

QxCameraPathDrawer::QxCameraPathDrawer(int pickMode, QxCameraPathFigure* owner)
    : QxFigureDrawer(pickMode, owner) {}

void QxCameraPathDrawer::setFigure(QxCameraPathFigure* owner) noexcept {
    figure = owner;
}

int QxCameraPathDrawer::getPartCount() const {
    const QxCameraPath* path = static_cast<QxCameraPathFigure*>(figure)->getPath();
    return path ? path->getVertexCount() : 0;
}

void QxCameraPathDrawer::drawPart(int&, int part, bool, bool selected, bool secondPass,
                                  QxGLEngine& engine) {
    const QxCameraPath* path = static_cast<QxCameraPathFigure*>(figure)->getPath();
    if (secondPass || !path || part < 0 || part >= path->getVertexCount())
        return;
    const auto i = static_cast<std::size_t>(part);
    // The last station has no successor, so every access to i + 1 below stays inside a !last
    // branch.
    const bool last = part == path->getVertexCount() - 1;
    const Qx3DPoint& p = path->getVertices()[i];
    const Qx3DPoint& d = path->getDirectionPoints()[i];
    const Qx3DPoint& u = path->getUpperPoints()[i];

    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    engine.setColor(selected ? engine.getSelectionColor() : colour);
    if (engine.isDrawFigureDirection()) {
        if (!last) {
            const Qx3DPoint& next = path->getVertices()[i + 1];
            glBegin(GL_LINES);
            line(p, next);
            glEnd();
            const QxCamera* camera = engine.getCamera();
            // The camera's visible half size (viewRadius * 1.01 / zoom).
            const double halfSize = camera ? camera->halfSize : 1.0;
            // The head follows the visible size, so zooming does not change how large it looks: a
            // half size of 40 gives barbs of length 1.
            arrowHead(p, next, 0.025 * halfSize);
        }
        glBegin(GL_LINE_STRIP);
        vertex(u);
        vertex(p);
        vertex(d);
        glEnd();
    } else {
        glBegin(GL_LINES);
        if (!last) {
            // Only the two ends get lines from the vertex to its direction and up points. With
            // three stations, part 0 draws these two and three rails, part 1 three rails, and part
            // 2 the closing two. A single station takes the else branch.
            if (part == 0) {
                line(p, d);
                line(p, u);
            }
            line(p, path->getVertices()[i + 1]);
            line(d, path->getDirectionPoints()[i + 1]);
            line(u, path->getUpperPoints()[i + 1]);
        } else {
            line(p, d);
            line(p, u);
        }
        glEnd();
    }
    glEnable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
}

void QxCameraPathDrawer::drawHighlight(int part, bool, QxGLEngine& engine) {
    // drawPart takes its first argument by reference but ignores it, so this local merely
    // satisfies the signature.
    int load = 1;
    drawPart(load, part, true, true, false, engine);
}

void QxCameraPathDrawer::getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ,
                                                   double& minX, double& minY, double& minZ,
                                                   const Qx3DTMatrix& m) const {
    figure->getTransformedBoundingBox(maxX, maxY, maxZ, minX, minY, minZ, m);
}
