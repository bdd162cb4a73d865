#include "metaball/QxMetaBoxDrawer.h"

#include "metaball/QxMetaBoxFigure.h"
#include "metaball/QxMetaLocalFrame.h"
#include "metaball/QxMetaWarp.h"
#include "metaball/QxMetaWireDrawing.h"

#include <GL/gl.h>

namespace {

constexpr double bandRatio = 0.545797981052593;
constexpr int steps = 10;

Qx3DTMatrix placement(const QxMetaBoxFigure& f) {
    return metaLocalToWorld(f.getAngleX(), f.getAngleY(), f.getAngleZ(), f.getCentre());
}

void vertex(const Qx3DPoint& p) {
    glVertex3d(p.x, p.y, p.z);
}

} // namespace

QxMetaBoxDrawer::QxMetaBoxDrawer(int pickMode, QxMetaBoxFigure* owner)
    : QxFigureDrawer(pickMode, owner) {}

const QxMetaBoxFigure& QxMetaBoxDrawer::box() const {
    return *static_cast<const QxMetaBoxFigure*>(figure);
}

std::vector<Qx3DPoint> QxMetaBoxDrawer::framePoints(const QxMetaBoxFigure& f) {
    const double a = f.getShownSize(0) / 2.0;
    const double b = f.getShownSize(1) / 2.0;
    const double c = f.getShownSize(2) / 2.0;
    const Qx3DTMatrix m = placement(f);
    const Qx3DPoint corners[4] = {{-a, -b, 0}, {a, -b, 0}, {a, b, 0}, {-a, b, 0}};
    const QxMetaWarp* warp = f.getWarp();
    std::vector<Qx3DPoint> out;
    if (warp == nullptr) {
        for (double z : {-c, c}) {
            for (const Qx3DPoint& corner : corners)
                out.push_back(Qx3DPoint(corner.x, corner.y, z).transformed(m));
        }
        return out;
    }
    auto warped = [&](double x, double y, double z) {
        return metaWarpForward(warp, Qx3DPoint(x, y, z)).transformed(m);
    };
    for (double z : {-c, c}) {
        for (int side = 0; side < 4; ++side) {
            const Qx3DPoint& p = corners[side];
            const Qx3DPoint& q = corners[(side + 1) % 4];
            for (int i = 0; i < steps; ++i) {
                const Qx3DPoint s = p + (q - p) * (double(i) / steps);
                out.push_back(warped(s.x, s.y, z));
            }
        }
    }
    for (const Qx3DPoint& corner : corners) {
        for (int i = 0; i <= steps; ++i)
            out.push_back(warped(corner.x, corner.y, -c + 2.0 * c * (double(i) / steps)));
    }
    return out;
}

void QxMetaBoxDrawer::drawPart(int&, int, bool, bool selected, bool secondPass,
                               QxGLEngine& engine) {
    if (secondPass)
        return;
    const QxMetaBoxFigure& f = box();
    beginMetaWire(engine, f, selected);

    const std::vector<Qx3DPoint> points = framePoints(f);
    if (f.getWarp() == nullptr) {
        drawLineLoops(points.data(), 2, 4);
        glBegin(GL_LINES);
        for (int i = 0; i < 4; ++i) {
            vertex(points[i]);
            vertex(points[4 + i]);
        }
        glEnd();
    } else {
        drawLineLoops(points.data(), 2, 4 * steps);
        for (int edge = 0; edge < 4; ++edge) {
            glBegin(GL_LINE_STRIP);
            for (int i = 0; i <= steps; ++i)
                vertex(points[8 * steps + edge * (steps + 1) + i]);
            glEnd();
        }
    }

    // The local axes, unwarped, with or without a warp.
    const Qx3DTMatrix m = placement(f);
    const Qx3DPoint ends[3] = {Qx3DPoint(f.getShownSize(0) / 2.0, 0, 0).transformed(m),
                               Qx3DPoint(0, f.getShownSize(1) / 2.0, 0).transformed(m),
                               Qx3DPoint(0, 0, f.getShownSize(2) / 2.0).transformed(m)};
    drawAxisLines(engine, f.getCentre(), ends);
    endMetaWire();
}

void QxMetaBoxDrawer::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                     double& minY, double& minZ) const {
    figure->getBoundingBox(maxX, maxY, maxZ, minX, minY, minZ);
    shrinkBoxBy(bandRatio * box().getCorner(), maxX, maxY, maxZ, minX, minY, minZ);
}

void QxMetaBoxDrawer::getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ,
                                                double& minX, double& minY, double& minZ,
                                                const Qx3DTMatrix& m) const {
    figure->getTransformedBoundingBox(maxX, maxY, maxZ, minX, minY, minZ, m);
    shrinkBoxBy(bandRatio * box().getCorner(), maxX, maxY, maxZ, minX, minY, minZ);
}
