#pragma once
// The members of QxMetaAxialDrawer (see there).

#include "figures/core/QxModelFigure.h"
#include "metaball/QxMetaAxialDrawer.h"
#include "metaball/QxMetaWireDrawing.h"

#include <GL/gl.h>

#include <vector>

namespace metaAxialDrawing {

inline constexpr double bandRatio = 0.545797981052593;
inline constexpr int circlePoints = 24;

} // namespace metaAxialDrawing

template <class Derived, class Figure>
void QxMetaAxialDrawer<Derived, Figure>::drawWire(QxGLEngine& engine) const {
    using metaAxialDrawing::circlePoints;
    const Figure& f = shape();
    const std::vector<Qx3DPoint> points = Derived::framePoints(f);
    drawLineLoops(points.data(), loops_, circlePoints);
    const int lineStart = loops_ * circlePoints;
    const int perLine = (int(points.size()) - lineStart) / 4;
    for (int line = 0; line < 4; ++line) {
        glBegin(GL_LINE_STRIP);
        for (int i = 0; i < perLine; ++i) {
            const Qx3DPoint& p = points[static_cast<std::size_t>(lineStart + line * perLine + i)];
            glVertex3d(p.x, p.y, p.z);
        }
        glEnd();
    }

    // The local axes, unwarped, with or without a warp.
    const double r = 1.05 * f.getVisibleRadius();
    const Qx3DTMatrix m = f.getPlacement();
    const Qx3DPoint ends[3] = {Qx3DPoint(r, 0, 0).transformed(m), Qx3DPoint(0, r, 0).transformed(m),
                               Qx3DPoint(0, 0, f.getVisibleHeight() / 2.0).transformed(m)};
    drawAxisLines(engine, f.getCentre(), ends);
}

template <class Derived, class Figure>
void QxMetaAxialDrawer<Derived, Figure>::narrowToShown(double& maxX, double& maxY, double& maxZ,
                                                       double& minX, double& minY, double& minZ,
                                                       const Qx3DTMatrix*) const {
    shrinkBoxBy(metaAxialDrawing::bandRatio * shape().getCorner(), maxX, maxY, maxZ, minX, minY,
                minZ);
}
