/*
 * Places a joint's handle from the owner's current shape and draws it as a cube sized to the view.
 * No position is stored, so a handle follows each change of the shape.
 */
#include "figures/groups/QxJointControlPoint.h"

#include "figures/core/QxGLEngine.h"
#include "figures/groups/QxJointFigure.h"
#include "geometry/QxCamera.h"

#include <GL/gl.h>

#include <algorithm>

QxJointControlPoint::QxJointControlPoint(int pointIndex, QxJointFigure* owner)
    : QxControlPoint(pointIndex, nullptr, owner, 0), joint(owner) {}

Qx3DPoint& QxJointControlPoint::getPosition(Qx3DPoint& out) const {
    const QxJointShape* s = joint->getJointShape();
    if (s == nullptr) {
        out.set(0, 0, 0);
        return out;
    }
    switch (index) {
    case 1:
        out = s->position + s->axis;
        break;
    case 2:
        out = s->position + s->referenceDirection;
        break;
    default:
        out = s->position;
        break;
    }
    return out;
}

void QxJointControlPoint::drawPart(int&, int, bool, bool, bool secondPass, QxGLEngine& engine) {
    if (secondPass)
        return;
    glDisable(GL_LIGHTING);
    // selected is the inherited member here, as the flags passed for wireframe and selection are
    // unnamed and ignored.
    engine.setColor(selected ? engine.getSelectedControlPointColor()
                             : engine.getControlPointColor());
    Qx3DPoint p;
    getPosition(p);
    // The cube follows the extent of the view.
    double bounds[6];
    engine.getViewBounds(bounds[0], bounds[1], bounds[2], bounds[3], bounds[4], bounds[5]);
    const double e =
        std::min({bounds[0] - bounds[3], bounds[1] - bounds[4], bounds[2] - bounds[5]});
    const QxCamera* camera = engine.getCamera();
    const double size = engine.getControlPointSize();
    // With e = 100 and size = 5, a perspective camera gives 100 * 5 * 0.01 = 5. A parallel view,
    // or no camera, gives 500 / 2000 = 0.25.
    const double half =
        camera != nullptr && camera->perspective ? e * size * 0.01 : e * size / 2000.0;
    drawHandleAt(engine, p, half);
    glEnable(GL_LIGHTING);
}
