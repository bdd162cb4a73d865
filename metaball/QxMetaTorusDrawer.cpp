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
    : QxMetaWireDrawer(pickMode, owner) {}

const QxMetaTorusFigure& QxMetaTorusDrawer::torus() const {
    return *static_cast<const QxMetaTorusFigure*>(figure);
}

void QxMetaTorusDrawer::loopPoints(const QxMetaTorusFigure& f, Qx3DPoint* out) {
    const LoopRadii r = loopRadii(f);
    placeWireLoops<loopCount>(out, loopSegments, f.getWarp(), f.getPlacement(),
                              [&](int k, Qx3DPoint* local) {
                                  const double a = k * (2.0 * std::numbers::pi / loopSegments);
                                  const double c = std::cos(a);
                                  const double s = std::sin(a);
                                  local[0] = {r.e * c, r.e * s, 0.0};
                                  local[1] = {r.i * c, r.i * s, r.h};
                                  local[2] = {r.g * c, r.g * s, 0.0};
                                  local[3] = {r.i * c, r.i * s, -r.h};
                                  local[4] = {r.h * s + r.i, 0.0, r.h * c};
                                  local[5] = {r.h * s - r.i, 0.0, r.h * c};
                                  local[6] = {0.0, r.h * c + r.i, r.h * s};
                                  local[7] = {0.0, r.h * c - r.i, r.h * s};
                              });
}

void QxMetaTorusDrawer::axisEnds(const QxMetaTorusFigure& f, Qx3DPoint* out) {
    const LoopRadii r = loopRadii(f);
    const Qx3DTMatrix placement = f.getPlacement();
    out[0] = Qx3DPoint(r.e, 0, 0).transformed(placement);
    out[1] = Qx3DPoint(0, r.e, 0).transformed(placement);
    out[2] = Qx3DPoint(0, 0, r.g).transformed(placement);
}

void QxMetaTorusDrawer::drawWire(QxGLEngine& engine) const {
    const QxMetaTorusFigure& f = torus();
    Qx3DPoint points[loopCount * loopSegments];
    loopPoints(f, points);
    drawLineLoops(points, loopCount, loopSegments);

    // The axes are drawn with or without a warp, and never warped.
    Qx3DPoint ends[3];
    axisEnds(f, ends);
    const Qx3DPoint& c = f.getCentre();
    drawAxisLines(engine, c, ends);
}

double QxMetaTorusDrawer::margin() const {
    const QxMetaTorusFigure& f = torus();
    const double tube = std::fabs(f.getOuterRadius() - f.getInnerRadius()) / 2.0;
    return metaSurfaceRatio * tube * (1.0 - metaSurfaceRatio);
}

void QxMetaTorusDrawer::narrowToShown(double& maxX, double& maxY, double& maxZ, double& minX,
                                      double& minY, double& minZ, const Qx3DTMatrix*) const {
    narrow(maxX, maxY, maxZ, minX, minY, minZ, margin());
}
