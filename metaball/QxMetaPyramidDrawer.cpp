#include "metaball/QxMetaPyramidDrawer.h"

#include "figures/core/QxGLEngine.h"
#include "metaball/QxMetaLocalFrame.h"
#include "metaball/QxMetaPyramidFigure.h"
#include "metaball/QxMetaWarp.h"
#include "metaball/QxMetaWireDrawing.h"

#include <GL/gl.h>

namespace {

constexpr double bandRatio = 0.545797981052593;
constexpr int steps = 10;

Qx3DTMatrix placement(const QxMetaPyramidFigure& f) {
    return metaLocalToWorld(f.getAngleX(), f.getAngleY(), f.getAngleZ(), f.getCentre());
}

void vertex(const Qx3DPoint& p) {
    glVertex3d(p.x, p.y, p.z);
}

} // namespace

QxMetaPyramidDrawer::QxMetaPyramidDrawer(int pickMode, QxMetaPyramidFigure* owner)
    : QxFigureDrawer(pickMode, owner) {}

const QxMetaPyramidFigure& QxMetaPyramidDrawer::pyramid() const {
    return *static_cast<const QxMetaPyramidFigure*>(figure);
}

std::vector<Qx3DPoint> QxMetaPyramidDrawer::framePoints(const QxMetaPyramidFigure& f) {
    const double w = f.getVisibleBottomWidth() / 2.0;
    const double d = f.getVisibleBottomHeight() / 2.0;
    const double t = f.getVisibleHeight() / 2.0;
    const Qx3DTMatrix m = placement(f);
    const Qx3DPoint corners[4] = {{-w, -d, -t}, {w, -d, -t}, {w, d, -t}, {-w, d, -t}};
    const Qx3DPoint apex(0, 0, t);
    const QxMetaWarp* warp = f.getWarp();
    std::vector<Qx3DPoint> out;
    if (warp == nullptr) {
        for (const Qx3DPoint& c : corners)
            out.push_back(c.transformed(m));
        out.push_back(apex.transformed(m));
        return out;
    }
    auto warped = [&](const Qx3DPoint& p) { return metaWarpForward(warp, p).transformed(m); };
    for (int side = 0; side < 4; ++side) {
        const Qx3DPoint& a = corners[side];
        const Qx3DPoint& b = corners[(side + 1) % 4];
        for (int i = 0; i < steps; ++i)
            out.push_back(warped(a + (b - a) * (double(i) / steps)));
    }
    for (const Qx3DPoint& c : corners) {
        for (int i = 0; i <= steps; ++i)
            out.push_back(warped(c + (apex - c) * (double(i) / steps)));
    }
    return out;
}

void QxMetaPyramidDrawer::drawPart(int&, int, bool, bool selected, bool secondPass,
                                   QxGLEngine& engine) {
    if (secondPass)
        return;
    const QxMetaPyramidFigure& f = pyramid();
    beginMetaWire(engine, f, selected);

    const std::vector<Qx3DPoint> points = framePoints(f);
    if (f.getWarp() == nullptr) {
        glBegin(GL_LINE_LOOP);
        for (int i = 0; i < 4; ++i)
            vertex(points[i]);
        glEnd();
        glBegin(GL_LINES);
        for (int i = 0; i < 4; ++i) {
            vertex(points[i]);
            vertex(points[4]);
        }
        glEnd();
    } else {
        glBegin(GL_LINE_LOOP);
        for (int i = 0; i < 4 * steps; ++i)
            vertex(points[i]);
        glEnd();
        for (int edge = 0; edge < 4; ++edge) {
            glBegin(GL_LINE_STRIP);
            for (int i = 0; i <= steps; ++i)
                vertex(points[4 * steps + edge * (steps + 1) + i]);
            glEnd();
        }
    }

    // The local axes, unwarped, with or without a warp.
    const Qx3DTMatrix m = placement(f);
    const Qx3DPoint& c = f.getCentre();
    const Qx3DPoint ends[3] = {Qx3DPoint(f.getVisibleBottomWidth() / 2.0, 0, 0).transformed(m),
                               Qx3DPoint(0, f.getVisibleBottomHeight() / 2.0, 0).transformed(m),
                               Qx3DPoint(0, 0, f.getVisibleHeight() / 2.0).transformed(m)};
    drawAxisLines(engine, c, ends);
    endMetaWire();
}

void QxMetaPyramidDrawer::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                         double& minY, double& minZ) const {
    figure->getBoundingBox(maxX, maxY, maxZ, minX, minY, minZ);
    shrinkBoxBy(bandRatio * pyramid().getCorner(), maxX, maxY, maxZ, minX, minY, minZ);
}

void QxMetaPyramidDrawer::getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ,
                                                    double& minX, double& minY, double& minZ,
                                                    const Qx3DTMatrix& m) const {
    figure->getTransformedBoundingBox(maxX, maxY, maxZ, minX, minY, minZ, m);
    shrinkBoxBy(bandRatio * pyramid().getCorner(), maxX, maxY, maxZ, minX, minY, minZ);
}
