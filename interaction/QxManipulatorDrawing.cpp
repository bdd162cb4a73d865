/*
 * Holds the GL state for overlay lines for as long as the object lives: the constructor saves the
 * line width and turns lighting off, and the destructor puts both back. Pixel positions pass
 * through geo::unprojectPixel, which reads the current GL matrices and viewport, so these must be
 * the view's own when a draw method is called.
 */
#include "interaction/QxManipulatorDrawing.h"

#include "figures/core/QxGLEngine.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace geo = QxManipulatorGeometry;

QxManipulatorDrawing::QxManipulatorDrawing(QxGLEngine& glEngine) : engine(glEngine) {
    glGetFloatv(GL_LINE_WIDTH, &savedLineWidth);
    lightingWasOn = glIsEnabled(GL_LIGHTING) == GL_TRUE;
    glDisable(GL_LIGHTING);
}

QxManipulatorDrawing::~QxManipulatorDrawing() {
    glLineWidth(savedLineWidth);
    if (lightingWasOn) {
        glEnable(GL_LIGHTING);
    }
}

void QxManipulatorDrawing::drawLines(std::vector<geo::Line> lines) {
    // A smaller key is drawn earlier; the stable sort keeps lines with equal keys in the caller's
    // order.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const geo::Line& a, const geo::Line& b) { return a.key < b.key; });
    glLineWidth(3.0f);
    for (const geo::Line& line : lines) {
        engine.setColor(line.colour);
        // Both ends are worked out before glBegin because unprojectPixel queries GL state, which
        // is not allowed between glBegin and glEnd.
        const Qx3DPoint a = geo::unprojectPixel(line.x0, line.y0);
        const Qx3DPoint b = geo::unprojectPixel(line.x1, line.y1);
        glBegin(GL_LINES);
        glVertex3d(a.x, a.y, a.z);
        glVertex3d(b.x, b.y, b.z);
        glEnd();
    }
}

void QxManipulatorDrawing::drawRing(const geo::Projection& projection, const Qx3DPoint& viewAxis) {
    const Qx3DPoint n = viewAxis.normalized();
    // e1 and e2 span the plane perpendicular to the axis. The cross product vanishes for an axis
    // along z, so (1, 0, 0) steps in; n = (0, 0, 1) then gives e2 = (0, 1, 0).
    Qx3DPoint e1 = Qx3DPoint::cross(n, Qx3DPoint(0, 0, 1));
    if (e1.length() < 1e-9) {
        e1 = Qx3DPoint(1, 0, 0);
    }
    e1.normalize();
    const Qx3DPoint e2 = Qx3DPoint::cross(n, e1);
    const double radius = 0.15 * projection.size;
    glLineWidth(2.0f);
    engine.setColor(geo::edgeColour);
    glBegin(GL_LINE_LOOP);
    for (int degrees = 0; degrees < 360; degrees += 10) {
        const double t = degrees * std::numbers::pi / 180.0;
        const Qx3DPoint p = e1 * std::cos(t) + e2 * std::sin(t);
        const Qx3DPoint w = geo::unprojectPixel(projection.originX + radius * p.x,
                                                projection.originY - radius * p.y);
        glVertex3d(w.x, w.y, w.z);
    }
    glEnd();
}
