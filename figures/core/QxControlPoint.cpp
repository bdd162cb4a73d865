/*
 * Draws a figure's editable points as handles. The constructor looks up the owner's member entry;
 * drawPart chooses a colour from the selection and that entry, reads the live point through the
 * virtual getPosition, and passes it to drawHandleAt. That helper shifts the depth range, draws a
 * point or cube in the current colour and puts the range back, so the colour has to be set before
 * it is called.
 */
#include "figures/core/QxControlPoint.h"

#include "figures/core/QxApplicationOptions.h"
#include "figures/core/QxGLEngine.h"
#include "figures/core/QxGroupMembership.h"
#include "figures/core/QxMemberEntry.h"
#include "figures/core/QxModelFigure.h"
#include "geometry/QxCamera.h"

#include <GL/gl.h>

namespace {

// Handles are drawn one depth layer nearer than the faces they sit on; the
// step is the single-precision value the depth range has always been given.
constexpr double handleDepthStep = static_cast<double>(0.00008f);

void cubeVertex(const Qx3DPoint& p, double sx, double sy, double sz, double g) {
    glVertex3d(p.x + sx * g, p.y + sy * g, p.z + sz * g);
}

// A cube of half side g around p: a strip around the x axis, then its two caps.
void drawCube(const Qx3DPoint& p, double g) {
    // Ten vertices make four quads; the last pair repeats the first to close the ring. With p.x =
    // 5 and g = 0.5 the x values alternate between 4.5 and 5.5.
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

QxControlPoint::QxControlPoint(int pointIndex, Qx3DPoint* positionSource,
                               QxModelFigure* ownerFigure, int pickMode)
    : QxDrawer(pickMode), owner(ownerFigure), index(pointIndex), position(positionSource) {
    // The entry is looked up only here and stays null without an owner or a group. drawPart asks
    // for the owner's group again before it follows the pointer.
    if (owner)
        if (QxGroupNode* node = owner->getGroup())
            groupMembership().findMemberEntry(*node, memberEntry, owner);
}

void QxControlPoint::drawPart(int&, int, bool, bool, bool secondPass, QxGLEngine& engine) {
    // A solid two-pass draw calls this twice; the handle belongs to the first pass only.
    if (secondPass)
        return;
    // With lighting or a texture on, the handle would not show in the plain colour set below.
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);

    const QxApplicationOptions& options = getApplicationOptions();
    bool animated = false;
    // `selected` is the member, since the parameter of that meaning is unnamed here. The index is
    // checked against the path list before use, so a list shorter than the figure's points counts
    // as not animated, as does a null path.
    if (!selected && owner != nullptr && owner->getGroup() != nullptr && memberEntry != nullptr) {
        const QxControlPointPaths* paths = memberEntry->controlPointPaths.get();
        animated = paths != nullptr && index >= 0 &&
                   static_cast<std::size_t>(index) < paths->size() &&
                   (*paths)[static_cast<std::size_t>(index)] != nullptr;
    }
    if (selected)
        engine.setColor(engine.getSelectedControlPointColor());
    else if (animated)
        engine.setColor(options.controlPointAnimationColor);
    else
        engine.setColor(engine.getControlPointColor());

    // A fixed fraction of the camera's scale keeps the cube's size on screen.
    const QxCamera* camera = engine.getCamera();
    // Without a camera the scale is 1, giving a half side of 0.025; a halfSize of 40 gives 0.025 *
    // 40 = 1.
    const double scale = camera != nullptr ? camera->halfSize : 1.0;
    Qx3DPoint p;
    getPosition(p);
    drawHandleAt(engine, p, 0.025 * scale);
    // Lighting is switched on whatever its state was before; texturing stays off.
    glEnable(GL_LIGHTING);
}

void QxControlPoint::drawHandleAt(QxGLEngine& engine, const Qx3DPoint& p, double cubeHalfSide) {
    const QxApplicationOptions& options = getApplicationOptions();
    const double depthNear = engine.getDepthNear();
    const double depthFar = engine.getDepthFar();
    // The first case squeezes the handle into the nearest 0.00008 of the depth buffer. The other
    // moves the engine's range nearer: 0.1 to 0.9 becomes 0.09992 to 0.89992. OpenGL clamps the
    // values to 0..1, so from 0 to 1 only the far end moves.
    if (options.controlPointThisSide)
        glDepthRange(0.0, handleDepthStep);
    else
        glDepthRange(depthNear - handleDepthStep, depthFar - handleDepthStep);

    if (options.controlPointCube) {
        drawCube(p, cubeHalfSide);
    } else {
        glBegin(GL_POINTS);
        glVertex3d(p.x, p.y, p.z);
        glEnd();
    }
    // The depth range is global GL state; left shifted, it would pull later drawing forward too.
    glDepthRange(depthNear, depthFar);
}

void QxControlPoint::drawHighlight(int, bool, QxGLEngine&) {}

// The box is the bare point with no extent; the drawn size of the handle is not counted.
void QxControlPoint::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                    double& minY, double& minZ) const {
    Qx3DPoint p;
    getPosition(p);
    maxX = minX = p.x;
    maxY = minY = p.y;
    maxZ = minZ = p.z;
}

// Drawing and the box both go through this method, so an override moves them together. The source
// pointer must not be null.
Qx3DPoint& QxControlPoint::getPosition(Qx3DPoint& out) const {
    out.set(position->x, position->y, position->z);
    return out;
}
