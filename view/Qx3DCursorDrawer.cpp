/*
 * Draws the cursor as a wireframe box with three coloured axis lines, and reports its world
 * bounds. Drawing and bounds both take their corners from one helper, which builds them from the
 * centre, the sizes and the axes of the rotation, so the two cannot drift apart. Nothing is
 * cached: changed values show at the next call.
 */
#include "view/Qx3DCursorDrawer.h"

#include "figures/core/QxGLEngine.h"
#include "geometry/QxMaxMinBox.h"
#include "geometry/QxTransforms.h"

#include <GL/gl.h>

#include <algorithm>

namespace {

constexpr std::uint32_t white = 0xFFFFFF;
// Red is the low byte, so x, y and z come out red, green and blue.
constexpr std::uint32_t axisColours[3] = {0x0000FF, 0x00FF00, 0xFF0000};

void vertex(const Qx3DPoint& p) { glVertex3d(p.x, p.y, p.z); }

// The eight corners of the turned box, bit k of the index choosing + on axis k.
void corners(const Qx3DCursorDrawer& cursor, Qx3DPoint out[8]) {
    Qx3DPoint axes[3];
    cursor.getAxes(axes);
    for (int i = 0; i < 8; ++i) {
        Qx3DPoint p = cursor.centre;
        for (int k = 0; k < 3; ++k) {
            const double h = cursor.size[k] / 2;
            p += axes[k] * ((i >> k) & 1 ? h : -h);
        }
        out[i] = p;
    }
}

} // namespace

Qx3DTMatrix Qx3DCursorDrawer::rotation() const {
    Qx3DTMatrix m;
    // The angles are stored in the order z, x, y, so they are reordered here to x, y, z.
    makeRotationMatrix(m, angles[1], angles[2], angles[0]);
    return m;
}

void Qx3DCursorDrawer::getAxes(Qx3DPoint axes[3]) const {
    const Qx3DTMatrix m = rotation();
    for (int k = 0; k < 3; ++k) {
        axes[k] = Qx3DPoint(m(0, k), m(1, k), m(2, k));
    }
}

void Qx3DCursorDrawer::drawPart(int& /*load*/, int /*part*/, bool /*wireframe*/,
                                bool /*selected*/, bool secondPass, QxGLEngine& engine) {
    // The lines belong to the first pass only, so they are not drawn twice.
    if (secondPass) {
        return;
    }
    Qx3DPoint c[8];
    corners(*this, c);
    Qx3DPoint axes[3];
    getAxes(axes);
    engine.setDepthOffset(1.0);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    engine.setColor(white);
    glBegin(GL_LINES);
    // Gives 12 edges: corner 5 (binary 101) has - only on axis 1 and joins corner 7.
    for (int i = 0; i < 8; ++i) {
        for (int k = 0; k < 3; ++k) {
            // Each edge once, from its corner with - on axis k.
            if (((i >> k) & 1) == 0) {
                vertex(c[i]);
                vertex(c[i | (1 << k)]);
            }
        }
    }
    glEnd();
    for (int k = 0; k < 3; ++k) {
        engine.setColor(axisColours[k]);
        glBegin(GL_LINES);
        vertex(centre);
        // The line is a full size long, so at size 20 it ends 10 beyond the face.
        vertex(centre + axes[k] * size[k]);
        glEnd();
    }
    glEnable(GL_LIGHTING);
    engine.resetDepthOffset();
}

void Qx3DCursorDrawer::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                      double& minY, double& minZ) const {
    Qx3DPoint c[8];
    corners(*this, c);
    // Starting from a real corner keeps the origin out of the bounds.
    maxX = minX = c[0].x;
    maxY = minY = c[0].y;
    maxZ = minZ = c[0].z;
    for (const Qx3DPoint& p : c) {
        growOutBox(p, maxX, maxY, maxZ, minX, minY, minZ);
    }
}
