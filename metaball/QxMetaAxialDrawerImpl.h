#pragma once
// The members of QxMetaAxialDrawer (see there).

#include "figures/core/QxModelFigure.h"
#include "metaball/QxMetaAxialDrawer.h"
#include "metaball/QxMetaLocalFrame.h"
#include "metaball/QxMetaWireDrawing.h"

#include <GL/gl.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace metaAxialDrawing {

inline constexpr int circlePoints = 24;
// Points along each line with a warp (one step without).
inline constexpr int warpedLineSteps = 10;

// The frame of the shown shape, warped and placed: `circles` circles of
// 1.05 x the visible radius (the bottom one, then the top one), then the four
// lines at +x, +y, -x, -y from the bottom to the top, which narrow to the
// axis there when `tapers`.
template <class Figure>
std::vector<Qx3DPoint> framePoints(const Figure& f, int circles, bool tapers) {
    const double r = 1.05 * f.getVisibleRadius();
    const double h = f.getVisibleHeight();
    const Qx3DTMatrix m = f.getPlacement();
    const auto* warp = f.getWarp();
    auto mapped = [&](double x, double y, double z) {
        return metaWarpForward(warp, Qx3DPoint(x, y, z)).transformed(m);
    };
    std::vector<Qx3DPoint> out;
    const double heights[2] = {-h / 2.0, h / 2.0};
    for (int c = 0; c < circles; ++c) {
        for (int i = 0; i < circlePoints; ++i) {
            const double a = i * (2.0 * std::numbers::pi / circlePoints);
            out.push_back(mapped(r * std::cos(a), r * std::sin(a), heights[c]));
        }
    }
    const double foot[4][2] = {{r, 0}, {0, r}, {-r, 0}, {0, -r}};
    const int lineSteps = warp == nullptr ? 1 : warpedLineSteps;
    for (const auto& p : foot) {
        for (int i = 0; i <= lineSteps; ++i) {
            const double s = double(i) / lineSteps;
            const double k = tapers ? 1.0 - s : 1.0;
            out.push_back(mapped(p[0] * k, p[1] * k, -h / 2.0 + s * h));
        }
    }
    return out;
}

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
    Qx3DPoint ends[3];
    placeAxisEnds(f.getPlacement(), r, r, f.getVisibleHeight() / 2.0, ends);
    drawAxisLines(engine, f.getCentre(), ends);
}

template <class Derived, class Figure>
void QxMetaAxialDrawer<Derived, Figure>::narrowToShown(double& maxX, double& maxY, double& maxZ,
                                                       double& minX, double& minY, double& minZ,
                                                       const Qx3DTMatrix*) const {
    shrinkBoxByCornerBand(shape().getCorner(), maxX, maxY, maxZ, minX, minY, minZ);
}
