#include "metaball/QxMetaCylinderDrawer.h"

#include "metaball/QxMetaCylinderFigure.h"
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

QxMetaCylinderDrawer::QxMetaCylinderDrawer(int pickMode, QxMetaCylinderFigure* owner)
    : QxFigureDrawer(pickMode, owner) {}

const QxMetaCylinderFigure& QxMetaCylinderDrawer::cylinder() const {
    return *static_cast<const QxMetaCylinderFigure*>(figure);
}

std::vector<Qx3DPoint> QxMetaCylinderDrawer::framePoints(const QxMetaCylinderFigure& f) {
    const double r = 1.05 * f.getVisibleRadius();
    const double h = f.getVisibleHeight();
    const Qx3DTMatrix m = f.getPlacement();
    const QxMetaWarp* warp = f.getWarp();
    auto mapped = [&](double x, double y, double z) {
        return metaWarpForward(warp, Qx3DPoint(x, y, z)).transformed(m);
    };
    std::vector<Qx3DPoint> out;
    for (double z : {-h / 2.0, h / 2.0}) {
        for (int i = 0; i < circlePoints; ++i) {
            const double a = i * (2.0 * std::numbers::pi / circlePoints);
            out.push_back(mapped(r * std::cos(a), r * std::sin(a), z));
        }
    }
    const double foot[4][2] = {{r, 0}, {0, r}, {-r, 0}, {0, -r}};
    const int lineSteps = warp == nullptr ? 1 : steps;
    for (const auto& p : foot) {
        for (int i = 0; i <= lineSteps; ++i)
            out.push_back(mapped(p[0], p[1], -h / 2.0 + h * (double(i) / lineSteps)));
    }
    return out;
}

void QxMetaCylinderDrawer::drawPart(int&, int, bool, bool selected, bool secondPass,
                                    QxGLEngine& engine) {
    if (secondPass)
        return;
    const QxMetaCylinderFigure& f = cylinder();
    beginMetaWire(engine, f, selected);

    const std::vector<Qx3DPoint> points = framePoints(f);
    drawLineLoops(points.data(), 2, circlePoints);
    const int perLine = (int(points.size()) - 2 * circlePoints) / 4;
    for (int line = 0; line < 4; ++line) {
        glBegin(GL_LINE_STRIP);
        for (int i = 0; i < perLine; ++i)
            vertex(points[2 * circlePoints + line * perLine + i]);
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

void QxMetaCylinderDrawer::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                          double& minY, double& minZ) const {
    figure->getBoundingBox(maxX, maxY, maxZ, minX, minY, minZ);
    shrinkBoxBy(bandRatio * cylinder().getCorner(), maxX, maxY, maxZ, minX, minY, minZ);
}

void QxMetaCylinderDrawer::getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ,
                                                     double& minX, double& minY, double& minZ,
                                                     const Qx3DTMatrix& m) const {
    figure->getTransformedBoundingBox(maxX, maxY, maxZ, minX, minY, minZ, m);
    shrinkBoxBy(bandRatio * cylinder().getCorner(), maxX, maxY, maxZ, minX, minY, minZ);
}
