/*
 * Keeps a grid of borrowed handles and draws lines between neighbouring ones with immediate-mode
 * OpenGL. setCounts comes first and leaves null entries; until the caller has filled every one,
 * drawPart draws nothing.
 */
#include "operations/QxFFDLatticeDrawer.h"

#include "figures/core/QxControlPoint.h"
#include "figures/core/QxGLEngine.h"

#include <GL/gl.h>

#include <algorithm>

void QxFFDLatticeDrawer::setCounts(std::uint32_t countX, std::uint32_t countY,
                                   std::uint32_t countZ) {
    if (countX == 0 || countY == 0 || countZ == 0)
        return;
    nx = countX;
    ny = countY;
    nz = countZ;
    // Widening the first factor keeps the product from wrapping at 32 bits where size_t is wider.
    grid.assign(static_cast<std::size_t>(nx) * ny * nz, nullptr);
}

void QxFFDLatticeDrawer::drawPart(int& /*load*/, int /*part*/, bool /*wireframe*/,
                                  bool /*selected*/, bool secondPass, QxGLEngine& engine) {
    if (secondPass || grid.empty() ||
        std::find(grid.begin(), grid.end(), nullptr) != grid.end())
        return;
    GLdouble depth[2] = {0.0, 1.0};
    glGetDoublev(GL_DEPTH_RANGE, depth);
    const GLboolean lighting = glIsEnabled(GL_LIGHTING);
    const GLboolean texturing = glIsEnabled(GL_TEXTURE_2D);
    // Moves the lines slightly towards the viewer. OpenGL clamps both values to 0..1, so a range
    // of 0 to 1 becomes 0 to 0.99992.
    glDepthRange(depth[0] - 8e-05, depth[1] - 8e-05);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    engine.setColor(colour);
    const auto at = [this](std::uint32_t i, std::uint32_t j, std::uint32_t k) {
        Qx3DPoint p;
        // The x index runs fastest: with counts 3, 4, 2 the point (1, 2, 1) is entry (1 * 4 + 2) *
        // 3 + 1 = 19.
        return grid[(static_cast<std::size_t>(k) * ny + j) * nx + i]->getPosition(p);
    };
    const auto line = [](const Qx3DPoint& a, const Qx3DPoint& b) {
        glVertex3d(a.x, a.y, a.z);
        glVertex3d(b.x, b.y, b.z);
    };
    glBegin(GL_LINES);
    for (std::uint32_t k = 0; k < nz; ++k)
        for (std::uint32_t j = 0; j < ny; ++j)
            for (std::uint32_t i = 0; i < nx; ++i) {
                const Qx3DPoint p = at(i, j, k);
                // Looking just to the higher neighbour on each axis draws every edge once.
                if (i + 1 < nx)
                    line(p, at(i + 1, j, k));
                if (j + 1 < ny)
                    line(p, at(i, j + 1, k));
                if (k + 1 < nz)
                    line(p, at(i, j, k + 1));
            }
    glEnd();
    if (lighting)
        glEnable(GL_LIGHTING);
    if (texturing)
        glEnable(GL_TEXTURE_2D);
    glDepthRange(depth[0], depth[1]);
}

// If the grid is empty or starts with a null, the box stays inverted, with max below min.
void QxFFDLatticeDrawer::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                        double& minY, double& minZ) const {
    maxX = maxY = maxZ = -9999999999.0;
    minX = minY = minZ = 9999999999.0;
    for (const QxControlPoint* handle : grid) {
        if (handle == nullptr)
            break;
        Qx3DPoint p;
        handle->getPosition(p);
        maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y), maxZ = std::max(maxZ, p.z);
        minX = std::min(minX, p.x), minY = std::min(minY, p.y), minZ = std::min(minZ, p.z);
    }
}
