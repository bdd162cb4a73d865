#include "metaball/QxMetaTorusDrawer.h"

#include "figures/core/QxGLEngine.h"
#include "metaball/QxMetaFalloff.h"
#include "metaball/QxMetaLocalFrame.h"
#include "metaball/QxMetaTorusFigure.h"
#include "metaball/QxMetaWireDrawing.h"

#include <GL/gl.h>

#include <cmath>
#include <numbers>

namespace {

// The loop radii (enlarged visible radii): outer E, inner G, tube H, ring I.
struct LoopRadii {
    double e, g, h, i;
};

LoopRadii loopRadii(const QxMetaTorusFigure& f) {
    const double ring = (f.getOuterRadius() + f.getInnerRadius()) / 2.0;
    const double tube = metaSurfaceRatio * (f.getOuterRadius() - f.getInnerRadius()) / 2.0;
    const double e = QxMetaTorusDrawer::loopScale * (ring + tube);
    const double g = QxMetaTorusDrawer::loopScale * (ring - tube);
    return {e, g, (e - g) / 2.0, (e + g) / 2.0};
}

void narrow(double& maxX, double& maxY, double& maxZ, double& minX, double& minY, double& minZ,
            double h) {
    maxX -= h;
    maxY -= h;
    maxZ -= h;
    minX += h;
    minY += h;
    minZ += h;
}

} // namespace

QxMetaTorusDrawer::QxMetaTorusDrawer(int pickMode, QxMetaTorusFigure* owner)
    : QxFigureDrawer(pickMode, owner) {}

const QxMetaTorusFigure& QxMetaTorusDrawer::torus() const {
    return *static_cast<const QxMetaTorusFigure*>(figure);
}

void QxMetaTorusDrawer::loopPoints(const QxMetaTorusFigure& f, Qx3DPoint* out) {
    const LoopRadii r = loopRadii(f);
    const QxMetaWarp* warp = f.getWarp();
    const Qx3DTMatrix placement = f.getPlacement();
    for (int k = 0; k < loopSegments; ++k) {
        const double a = k * (2.0 * std::numbers::pi / loopSegments);
        const double c = std::cos(a);
        const double s = std::sin(a);
        const Qx3DPoint local[loopCount] = {
            {r.e * c, r.e * s, 0.0},       {r.i * c, r.i * s, r.h},
            {r.g * c, r.g * s, 0.0},       {r.i * c, r.i * s, -r.h},
            {r.h * s + r.i, 0.0, r.h * c}, {r.h * s - r.i, 0.0, r.h * c},
            {0.0, r.h * c + r.i, r.h * s}, {0.0, r.h * c - r.i, r.h * s},
        };
        for (int loop = 0; loop < loopCount; ++loop) {
            out[loop * loopSegments + k] =
                metaWarpForward(warp, local[loop]).transformed(placement);
        }
    }
}

void QxMetaTorusDrawer::axisEnds(const QxMetaTorusFigure& f, Qx3DPoint* out) {
    const LoopRadii r = loopRadii(f);
    const Qx3DTMatrix placement = f.getPlacement();
    out[0] = Qx3DPoint(r.e, 0, 0).transformed(placement);
    out[1] = Qx3DPoint(0, r.e, 0).transformed(placement);
    out[2] = Qx3DPoint(0, 0, r.g).transformed(placement);
}

void QxMetaTorusDrawer::drawPart(int&, int, bool, bool selected, bool secondPass,
                                 QxGLEngine& engine) {
    if (secondPass)
        return;
    const QxMetaTorusFigure& f = torus();
    beginMetaWire(engine, f, selected);

    Qx3DPoint points[loopCount * loopSegments];
    loopPoints(f, points);
    drawLineLoops(points, loopCount, loopSegments);

    // The axes are drawn with or without a warp, and never warped.
    Qx3DPoint ends[3];
    axisEnds(f, ends);
    const Qx3DPoint& c = f.getCentre();
    drawAxisLines(engine, c, ends);
    endMetaWire();
}

double QxMetaTorusDrawer::margin() const {
    const QxMetaTorusFigure& f = torus();
    const double tube = std::fabs(f.getOuterRadius() - f.getInnerRadius()) / 2.0;
    return metaSurfaceRatio * tube * (1.0 - metaSurfaceRatio);
}

void QxMetaTorusDrawer::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                       double& minY, double& minZ) const {
    figure->getBoundingBox(maxX, maxY, maxZ, minX, minY, minZ);
    narrow(maxX, maxY, maxZ, minX, minY, minZ, margin());
}

void QxMetaTorusDrawer::getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ,
                                                  double& minX, double& minY, double& minZ,
                                                  const Qx3DTMatrix& m) const {
    figure->getTransformedBoundingBox(maxX, maxY, maxZ, minX, minY, minZ, m);
    narrow(maxX, maxY, maxZ, minX, minY, minZ, margin());
}
