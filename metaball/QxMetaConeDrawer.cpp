#include "metaball/QxMetaConeDrawer.h"

#include "metaball/QxMetaConeFigure.h"
#include "metaball/QxMetaLocalFrame.h"
#include "metaball/QxMetaWarp.h"
#include "metaball/QxMetaWireDrawing.h"

#include <GL/gl.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double bandRatio = 0.545797981052593;
constexpr int circlePoints = 24;
constexpr int steps = 10;

void vertex(const Qx3DPoint& p) {
    glVertex3d(p.x, p.y, p.z);
}

} // namespace

QxMetaConeDrawer::QxMetaConeDrawer(int pickMode, QxMetaConeFigure* owner)
    : QxFigureDrawer(pickMode, owner) {}

const QxMetaConeFigure& QxMetaConeDrawer::cone() const {
    return *static_cast<const QxMetaConeFigure*>(figure);
}

std::vector<Qx3DPoint> QxMetaConeDrawer::framePoints(const QxMetaConeFigure& f) {
    const double r = 1.05 * f.getVisibleRadius();
    const double t = f.getVisibleHeight();
    const Qx3DTMatrix m = f.getPlacement();
    const QxMetaWarp* warp = f.getWarp();
    auto mapped = [&](double x, double y, double z) {
        return metaWarpForward(warp, Qx3DPoint(x, y, z)).transformed(m);
    };
    std::vector<Qx3DPoint> out;
    for (int i = 0; i < circlePoints; ++i) {
        const double a = i * (2.0 * std::numbers::pi / circlePoints);
        out.push_back(mapped(r * std::cos(a), r * std::sin(a), -t / 2.0));
    }
    const double foot[4][2] = {{r, 0}, {0, r}, {-r, 0}, {0, -r}};
    const int lineSteps = warp == nullptr ? 1 : steps;
    for (const auto& p : foot) {
        for (int i = 0; i <= lineSteps; ++i) {
            const double s = double(i) / lineSteps;
            out.push_back(mapped(p[0] * (1.0 - s), p[1] * (1.0 - s), -t / 2.0 + s * t));
        }
    }
    return out;
}

void QxMetaConeDrawer::drawPart(int&, int, bool, bool selected, bool, QxGLEngine& engine) {
    const QxMetaConeFigure& f = cone();
    beginMetaWire(engine, f, selected);

    const std::vector<Qx3DPoint> points = framePoints(f);
    drawLineLoops(points.data(), 1, circlePoints);
    const int perLine = (int(points.size()) - circlePoints) / 4;
    for (int line = 0; line < 4; ++line) {
        glBegin(GL_LINE_STRIP);
        for (int i = 0; i < perLine; ++i)
            vertex(points[circlePoints + line * perLine + i]);
        glEnd();
    }

    // The local axes, unwarped, with or without a warp.
    const double r = 1.05 * f.getVisibleRadius();
    const Qx3DTMatrix m = f.getPlacement();
    const Qx3DPoint ends[3] = {Qx3DPoint(r, 0, 0).transformed(m), Qx3DPoint(0, r, 0).transformed(m),
                               Qx3DPoint(0, 0, f.getVisibleHeight() / 2.0).transformed(m)};
    drawAxisLines(engine, f.getCentre(), ends);
    endMetaWire();
}

void QxMetaConeDrawer::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                      double& minY, double& minZ) const {
    figure->getBoundingBox(maxX, maxY, maxZ, minX, minY, minZ);
    shrinkBoxBy(bandRatio * cone().getCorner(), maxX, maxY, maxZ, minX, minY, minZ);
}

void QxMetaConeDrawer::getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ,
                                                 double& minX, double& minY, double& minZ,
                                                 const Qx3DTMatrix& m) const {
    figure->getTransformedBoundingBox(maxX, maxY, maxZ, minX, minY, minZ, m);
    shrinkBoxBy(bandRatio * cone().getCorner(), maxX, maxY, maxZ, minX, minY, minZ);
}
