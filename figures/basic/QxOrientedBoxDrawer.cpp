/*
 * Draws a box from its centre, edge lengths and three rotation angles, all public fields read at
 * each call, so the owner just sets them before drawing. The rotation matrix gives three half-axis
 * vectors, and every line drawn is built from the centre and sums of these. The frame comes out
 * slightly nearer in depth than the engine's range, and that range is put back at the end.
 */
#include "figures/basic/QxOrientedBoxDrawer.h"

#include "figures/core/QxGLEngine.h"
#include "geometry/QxTransforms.h"

#include <GL/gl.h>

namespace {

// One depth layer nearer than the engine's current range.
constexpr double overlayDepthStep = 0.00008;

// Colours hold red in the lowest byte, then green, then blue: 65280 is 255 * 256, full green.
constexpr std::uint32_t orientedBoxDrawerWhite = 16777215;
constexpr std::uint32_t red = 255;
constexpr std::uint32_t green = 65280;
constexpr std::uint32_t blue = 16711680;

void orientedBoxDrawerVertex(const Qx3DPoint& p) {
    glVertex3d(p.x, p.y, p.z);
}

} // namespace

void QxOrientedBoxDrawer::drawPart(int&, int, bool, bool, bool secondPass, QxGLEngine& engine) {
    if (secondPass) {
        return;
    }
    Qx3DTMatrix r;
    makeRotationMatrix(r, rotationX, rotationY, rotationZ);
    // Each matrix column is a rotated unit axis, scaled to reach from the centre to a face: sizeX
    // 4 gives a vector of length 2.
    const Qx3DPoint ax = Qx3DPoint(r(0, 0), r(1, 0), r(2, 0)) * (sizeX / 2);
    const Qx3DPoint ay = Qx3DPoint(r(0, 1), r(1, 1), r(2, 1)) * (sizeY / 2);
    const Qx3DPoint az = Qx3DPoint(r(0, 2), r(1, 2), r(2, 2)) * (sizeZ / 2);
    const Qx3DPoint& c = centre;

    const double depthNear = engine.getDepthNear();
    const double depthFar = engine.getDepthFar();
    // Shifting the range moves all depths written below towards the viewer, so the lines win over
    // surfaces at the same place. GL clamps the values to 0..1.
    glDepthRange(depthNear - overlayDepthStep, depthFar - overlayDepthStep);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    engine.setColor(orientedBoxDrawerWhite);

    glBegin(GL_LINES);
    for (const Qx3DPoint* a : {&ax, &ay, &az}) {
        orientedBoxDrawerVertex(c);
        orientedBoxDrawerVertex(c - *a);
    }
    glEnd();
    // Listed in order round the rectangle, so the line loop follows the edges and not the
    // diagonals. Shifted by -az and +az they give the two end faces; the lines after that join
    // them.
    const Qx3DPoint corners[4] = {c - ax - ay, c + ax - ay, c + ax + ay, c - ax + ay};
    for (const Qx3DPoint& side : {-az, az}) {
        glBegin(GL_LINE_LOOP);
        for (const Qx3DPoint& corner : corners) {
            orientedBoxDrawerVertex(corner + side);
        }
        glEnd();
    }
    glBegin(GL_LINES);
    for (const Qx3DPoint& corner : corners) {
        orientedBoxDrawerVertex(corner - az);
        orientedBoxDrawerVertex(corner + az);
    }
    glEnd();

    const std::uint32_t colours[3] = {red, green, blue};
    const Qx3DPoint* axes[3] = {&ax, &ay, &az};
    for (int i = 0; i < 3; ++i) {
        engine.setColor(colours[i]);
        glBegin(GL_LINES);
        orientedBoxDrawerVertex(c);
        orientedBoxDrawerVertex(c + *axes[i]);
        glEnd();
    }

    // The depth range is global GL state; left shifted, it would also move whatever is drawn next.
    glDepthRange(depthNear, depthFar);
    glEnable(GL_LIGHTING);
}

void QxOrientedBoxDrawer::drawHighlight(int, bool, QxGLEngine&) {}

void QxOrientedBoxDrawer::drawTwoPass(int, bool, QxGLEngine&) {}

void QxOrientedBoxDrawer::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                         double& minY, double& minZ) const {
    maxX = centre.x + sizeX / 2;
    maxY = centre.y + sizeY / 2;
    maxZ = centre.z + sizeZ / 2;
    minX = centre.x - sizeX / 2;
    minY = centre.y - sizeY / 2;
    minZ = centre.z - sizeZ / 2;
}
