/*
 * Draws a point figure's marker in the editing view with immediate-mode OpenGL. The figure
 * supplies position, radius and material, the application options choose the marker's form and
 * size, and the engine supplies colours and the camera. The cross arms and the circle threshold
 * scale with the camera's half-extent, while the circles have the figure's real radius. The figure
 * is held by pointer, so the drawer must be bound to its owner before it draws.
 */
#include "figures/basic/QxPointDrawer.h"

#include "figures/core/QxApplicationOptions.h"
#include "figures/core/QxGLEngine.h"
#include "figures/materials/QxMaterial.h"
#include "figures/basic/QxPointFigure.h"
#include "geometry/QxCamera.h"
#include "geometry/QxDegreeTables.h"

#include <GL/gl.h>

namespace {
// Circles are drawn once the radius exceeds this fraction of the view's
// half-extent; smaller ones would collapse onto the cross.
constexpr double circleThreshold = 0.01;
// Arm length of the cross per unit of "Size", as a fraction of the half-extent.
constexpr double crossFraction = 1.0 / 500.0;
constexpr int circleStep = 15; // degrees between circle points
} // namespace

QxPointDrawer::QxPointDrawer(int pickMode, QxPointFigure* owner)
    : QxFigureDrawer(pickMode, owner) {}

void QxPointDrawer::setFigure(QxPointFigure* owner) {
    figure = owner;
}

void QxPointDrawer::drawPart(int&, int, bool, bool selected, bool secondPass, QxGLEngine& engine) {
    if (secondPass)
        return;
    // The cast relies on the constructor and setFigure, which accept nothing but a QxPointFigure.
    const auto& point = *static_cast<const QxPointFigure*>(figure);
    if (selected) {
        engine.setColor(engine.getSelectionColor());
    } else {
        const QxMaterial* m = point.getMaterial();
        engine.setColor(m ? m->getDiffuse() : engine.getFigureFrameColor());
    }
    // The marker takes the flat colour set above; with lighting on, GL would compute the colour
    // from material and normals instead.
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);

    const Qx3DPoint& p = point.getPoint();
    const QxApplicationOptions& options = getApplicationOptions();
    const QxCamera* camera = engine.getCamera();
    const double halfExtent = camera != nullptr ? camera->halfSize : 1.0;
    if (options.pointRect) {
        const float saved = engine.getPointSize();
        engine.setPointSize(static_cast<float>(options.pointSize));
        glBegin(GL_POINTS);
        glVertex3d(p.x, p.y, p.z);
        glEnd();
        engine.setPointSize(saved);
    } else {
        // Half-extent 100 and size 5 give arms of 100 * 5 / 500 = 1, so the cross keeps its share
        // of the view at any zoom.
        const double h = halfExtent * options.pointSize * crossFraction;
        glBegin(GL_LINES);
        glVertex3d(p.x - h, p.y, p.z);
        glVertex3d(p.x + h, p.y, p.z);
        glVertex3d(p.x, p.y - h, p.z);
        glVertex3d(p.x, p.y + h, p.z);
        glVertex3d(p.x, p.y, p.z - h);
        glVertex3d(p.x, p.y, p.z + h);
        glEnd();
    }

    const float r = point.getRadius();
    if (r > circleThreshold * halfExtent) {
        const auto& sines = sinDegreeTable();
        const auto& cosines = cosDegreeTable();
        const auto x = static_cast<float>(p.x);
        const auto y = static_cast<float>(p.y);
        const auto z = static_cast<float>(p.z);
        // Plane 0 is XY, 1 is YZ and 2 is ZX. Each loop has 24 points, from 0 to 345 degrees, and
        // GL_LINE_LOOP joins the last to the first.
        for (int plane = 0; plane < 3; ++plane) {
            glBegin(GL_LINE_LOOP);
            for (int degree = 0; degree < 360; degree += circleStep) {
                const float c = r * cosines[static_cast<std::size_t>(degree)];
                const float s = r * sines[static_cast<std::size_t>(degree)];
                if (plane == 0)
                    glVertex3f(x + c, y + s, z);
                else if (plane == 1)
                    glVertex3f(x, y + c, z + s);
                else
                    glVertex3f(x + s, y, z + c);
            }
            glEnd();
        }
    }
    glEnable(GL_LIGHTING);
}
