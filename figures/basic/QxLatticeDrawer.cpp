#include "figures/basic/QxLatticeDrawer.h"

#include "figures/core/QxControlPoint.h"
#include "figures/core/QxGLEngine.h"
#include "geometry/QxMaxMinBox.h"
#include "geometry/QxGeometryConstants.h"

#include <GL/gl.h>

#include <algorithm>

namespace {

// One depth layer nearer than the engine's current range.
constexpr double overlayDepthStep = 0.00008;

void vertex(const Qx3DPoint& p) {
    glVertex3d(p.x, p.y, p.z);
}

} // namespace

Qx3DPoint QxLatticeDrawer::getLatticePoint(int i, int j, int k) const {
    Qx3DPoint p;
    if (i < 0 || j < 0 || k < 0 || i >= nx || j >= ny || k >= nz) {
        return p;
    }
    const std::size_t entry = static_cast<std::size_t>(i) +
                              (static_cast<std::size_t>(j) + static_cast<std::size_t>(k) * ny) *
                                  static_cast<std::size_t>(nx);
    if (entry < points.size() && points[entry] != nullptr) {
        points[entry]->getPosition(p);
    }
    return p;
}

bool QxLatticeDrawer::isComplete() const {
    if (nx <= 0 || ny <= 0 || nz <= 0) {
        return false;
    }
    const std::size_t count =
        static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny) * static_cast<std::size_t>(nz);
    if (points.size() < count) {
        return false;
    }
    for (std::size_t n = 0; n < count; ++n) {
        if (points[n] == nullptr) {
            return false;
        }
    }
    return true;
}

void QxLatticeDrawer::drawPart(int&, int, bool, bool, bool secondPass, QxGLEngine& engine) {
    if (secondPass || !isComplete()) {
        return;
    }
    const double depthNear = engine.getDepthNear();
    const double depthFar = engine.getDepthFar();
    glDepthRange(depthNear - overlayDepthStep, depthFar - overlayDepthStep);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    engine.setColor(color);

    glBegin(GL_LINES);
    for (int k = 0; k < nz; ++k) {
        for (int j = 0; j < ny; ++j) {
            for (int i = 0; i + 1 < nx; ++i) {
                vertex(getLatticePoint(i, j, k));
                vertex(getLatticePoint(i + 1, j, k));
            }
            if (j + 1 < ny) {
                for (int i = 0; i < nx; ++i) {
                    vertex(getLatticePoint(i, j, k));
                    vertex(getLatticePoint(i, j + 1, k));
                }
            }
        }
    }
    for (int k = 0; k + 1 < nz; ++k) {
        for (int j = 0; j < ny; ++j) {
            for (int i = 0; i < nx; ++i) {
                vertex(getLatticePoint(i, j, k));
                vertex(getLatticePoint(i, j, k + 1));
            }
        }
    }
    glEnd();

    glEnable(GL_LIGHTING);
    glDepthRange(depthNear, depthFar);
}

void QxLatticeDrawer::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                     double& minY, double& minZ) const {
    maxX = maxY = maxZ = -emptyBoxValue;
    minX = minY = minZ = emptyBoxValue;
    Qx3DPoint p;
    for (const QxControlPoint* handle : points) {
        if (handle == nullptr) {
            break;
        }
        handle->getPosition(p);
        growOutBox(p, maxX, maxY, maxZ, minX, minY, minZ);
    }
}
