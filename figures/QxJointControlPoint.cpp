/*
 * Places and draws the handles of a joint. The position is worked out from the joint's current
 * shape on each request, and both the bounding box and the drawing go through that one method.
 * Drawing temporarily changes the lighting and depth range around a cube or a plain GL point.
 */
#include "figures/QxJointControlPoint.h"

#include "figures/QxApplicationOptions.h"
#include "figures/QxGLEngine.h"
#include "figures/QxJointFigure.h"
#include "geometry/QxCamera.h"

#include <GL/gl.h>

#include <algorithm>

namespace {

// The depth step handles and joint symbols are drawn nearer by.
constexpr double handleDepthStep = static_cast<double>(0.00008f);

void cubeVertex(const Qx3DPoint& p, double sx, double sy, double sz, double g) {
    glVertex3d(p.x + sx * g, p.y + sy * g, p.z + sz * g);
}

// An axis-aligned cube of half edge g: its four sides as one strip, then the
// two ends.
void drawCube(const Qx3DPoint& p, double g) {
    // Each pair of vertices is one edge parallel to x, and two successive pairs make a side. The
    // last pair repeats the first to close the ring, so ten vertices give four quads and leave the
    // faces at x = -1 and x = 1 open.
    static constexpr double strip[10][3] = {{-1, -1, -1}, {1, -1, -1}, {-1, -1, 1}, {1, -1, 1},
                                            {-1, 1, 1},   {1, 1, 1},   {-1, 1, -1}, {1, 1, -1},
                                            {-1, -1, -1}, {1, -1, -1}};
    glBegin(GL_QUAD_STRIP);
    for (const auto& v : strip)
        cubeVertex(p, v[0], v[1], v[2], g);
    glEnd();
    glBegin(GL_QUADS);
    for (double sx : {-1.0, 1.0}) {
        cubeVertex(p, sx, -1, -1, g);
        cubeVertex(p, sx, 1, -1, g);
        cubeVertex(p, sx, 1, 1, g);
        cubeVertex(p, sx, -1, 1, g);
    }
    glEnd();
}

} // namespace

// The base class gets a null position source, so nothing here may read the inherited position; the
// coordinates come from the joint instead.
QxJointControlPoint::QxJointControlPoint(int pointIndex, QxJointFigure* owner)
    : QxControlPoint(pointIndex, nullptr, owner, 0), joint(owner) {}

Qx3DPoint& QxJointControlPoint::getPosition(Qx3DPoint& out) const {
    const QxJointShape* s = joint->getJointShape();
    // A joint without a shape puts its handles at the origin, so callers still get a defined
    // point.
    if (s == nullptr) {
        out.set(0, 0, 0);
        return out;
    }
    // Handles 1 and 2 sit at the tips of the two direction vectors, measured from the joint
    // position; any other index is the position itself.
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

void QxJointControlPoint::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                         double& minY, double& minZ) const {
    Qx3DPoint p;
    getPosition(p);
    maxX = minX = p.x;
    maxY = minY = p.y;
    maxZ = minZ = p.z;
}

void QxJointControlPoint::drawPart(int&, int, bool, bool, bool secondPass, QxGLEngine& engine) {
    // Drawn in the first pass only, so the handle does not appear twice.
    if (secondPass)
        return;
    const QxApplicationOptions& options = getApplicationOptions();
    glDisable(GL_LIGHTING);
    engine.setColor(selected ? engine.getSelectedControlPointColor()
                             : engine.getControlPointColor());
    // Read before the change so that the same range can be put back after drawing.
    const double depthNear = engine.getDepthNear();
    const double depthFar = engine.getDepthFar();
    // The first case squeezes the handle into the nearest 0.00008 of the depth buffer, in front of
    // nearly everything. The other moves it nearer by that step, enough to win against geometry at
    // its own depth; GL clamps a negative near value to 0.
    if (options.controlPointThisSide)
        glDepthRange(0.0, handleDepthStep);
    else
        glDepthRange(depthNear - handleDepthStep, depthFar - handleDepthStep);

    Qx3DPoint p;
    getPosition(p);
    if (options.controlPointCube) {
        double bounds[6];
        engine.getViewBounds(bounds[0], bounds[1], bounds[2], bounds[3], bounds[4], bounds[5]);
        // The smallest of the three view extents sets the scale. With e = 10 and size = 5 the half
        // edge is 0.5 in perspective and 0.025 otherwise; a missing camera counts as not
        // perspective.
        const double e =
            std::min({bounds[0] - bounds[3], bounds[1] - bounds[4], bounds[2] - bounds[5]});
        const QxCamera* camera = engine.getCamera();
        const double size = engine.getControlPointSize();
        const double half =
            camera != nullptr && camera->perspective ? e * size * 0.01 : e * size / 2000.0;
        drawCube(p, half);
    } else {
        glBegin(GL_POINTS);
        glVertex3d(p.x, p.y, p.z);
        glEnd();
    }
    // The depth range returns to the saved values, while lighting ends up enabled whatever it was
    // on entry.
    glDepthRange(depthNear, depthFar);
    glEnable(GL_LIGHTING);
}
