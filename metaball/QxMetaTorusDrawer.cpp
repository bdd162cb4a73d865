/*
 * Computes the wire drawing of a torus figure, eight loops and three axis lines, in world
 * coordinates. loopPoints() and axisEnds() both start from loopRadii() and the figure's own
 * placement, so loops and axes agree in size and position. margin() measures the tube separately
 * for narrowToShown(), which moves the sides of the box by that one amount.
 */
#include "metaball/QxMetaTorusDrawer.h"

#include "metaball/QxMetaFalloff.h"
#include "metaball/QxMetaLocalFrame.h"
#include "metaball/QxMetaLoopDrawerImpl.h"
#include "metaball/QxMetaTorusFigure.h"
#include "metaball/QxMetaWireDrawing.h"

#include <cmath>
#include <numbers>

template class QxMetaLoopDrawer<QxMetaTorusDrawer, QxMetaTorusFigure, 8>;

namespace {

// The loop radii (enlarged visible radii): outer E, inner G, tube H, ring I.
struct LoopRadii {
    double e, g, h, i;
};

// Ring and tube are scaled alike, so h and i are loopScale times the visible tube and the ring
// radius. Radii 3 and 1 give a ring of 2 and a visible tube of metaSurfaceRatio, hence i = 2 *
// loopScale.
LoopRadii loopRadii(const QxMetaTorusFigure& f) {
    const double ring = (f.getOuterRadius() + f.getInnerRadius()) / 2.0;
    const double tube = metaSurfaceRatio * (f.getOuterRadius() - f.getInnerRadius()) / 2.0;
    const double e = QxMetaTorusDrawer::loopScale * (ring + tube);
    const double g = QxMetaTorusDrawer::loopScale * (ring - tube);
    return {e, g, (e - g) / 2.0, (e + g) / 2.0};
}

} // namespace

QxMetaTorusDrawer::QxMetaTorusDrawer(int pickMode, QxMetaTorusFigure* owner)
    : QxMetaLoopDrawer(pickMode, owner) {}

void QxMetaTorusDrawer::loopPoints(const QxMetaTorusFigure& f, Qx3DPoint* out) {
    const LoopRadii r = loopRadii(f);
    placeWireLoops<loopCount>(out, loopSegments, f.getWarp(), f.getPlacement(),
                              [&](int k, Qx3DPoint* local) {
                                  // Loops 0 to 3 run around the local z axis; 4 to 7 are tube
                                  // sections on the +x, -x, +y and -y sides. At k = 0 loop 4
                                  // starts at (i, 0, h), a point of the top circle.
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
    placeAxisEnds(f.getPlacement(), r.e, r.e, r.g, out);
}

double QxMetaTorusDrawer::margin() const {
    const QxMetaTorusFigure& f = shape();
    // The absolute value keeps the tube from going negative when the inner radius is the larger
    // one.
    const double tube = std::fabs(f.getOuterRadius() - f.getInnerRadius()) / 2.0;
    return metaSurfaceRatio * tube * (1.0 - metaSurfaceRatio);
}

void QxMetaTorusDrawer::narrowToShown(double& maxX, double& maxY, double& maxZ, double& minX,
                                      double& minY, double& minZ, const Qx3DTMatrix*) const {
    shrinkBoxBy(margin(), maxX, maxY, maxZ, minX, minY, minZ);
}
