/*
 * Builds the wire picture of an ellipsoid figure from its influence radii, reduced to just outside
 * the visible surface. loopPoints and axisEnds start from the same scaled semi-axes, so the axis
 * lines end where the unwarped loops cross them. narrowToShown does the matching job for the
 * bounding box.
 */
#include "metaball/QxMetaEllipsoidDrawer.h"

#include "geometry/QxDegreeTables.h"
#include "metaball/QxMetaEllipsoidFigure.h"
#include "metaball/QxMetaFalloff.h"
#include "metaball/QxMetaLocalFrame.h"
#include "metaball/QxMetaLoopDrawerImpl.h"
#include "metaball/QxMetaWarp.h"
#include "metaball/QxMetaWireDrawing.h"

template class QxMetaLoopDrawer<QxMetaEllipsoidDrawer, QxMetaEllipsoidFigure, 3>;

namespace {

struct SemiAxes {
    double a, b, c;
};

// The figure stores influence radii: metaSurfaceRatio brings them down to the visible surface, and
// loopScale then sets the wires off from it.
SemiAxes loopAxes(const QxMetaEllipsoidFigure& f) {
    const double s = metaSurfaceRatio * QxMetaEllipsoidDrawer::loopScale;
    return {f.getRadius(0) * s, f.getRadius(1) * s, f.getRadius(2) * s};
}

// Every limit v becomes c + (v - c) * r0 on its axis.
void shrinkTowards(const Qx3DPoint& c, double& maxX, double& maxY, double& maxZ, double& minX,
                   double& minY, double& minZ) {
    // Each limit moves in proportion to its own distance from c, so a box lying unevenly round the
    // centre stays uneven. With a ratio of 0.5, centre 4 and limits 0 and 10 would give 2 and 7.
    const double r = metaSurfaceRatio;
    maxX = c.x + (maxX - c.x) * r;
    maxY = c.y + (maxY - c.y) * r;
    maxZ = c.z + (maxZ - c.z) * r;
    minX = c.x + (minX - c.x) * r;
    minY = c.y + (minY - c.y) * r;
    minZ = c.z + (minZ - c.z) * r;
}

} // namespace

QxMetaEllipsoidDrawer::QxMetaEllipsoidDrawer(int pickMode, QxMetaEllipsoidFigure* owner)
    : QxMetaLoopDrawer(pickMode, owner) {}

void QxMetaEllipsoidDrawer::loopPoints(const QxMetaEllipsoidFigure& f, Qx3DPoint* out) {
    const SemiAxes s = loopAxes(f);
    const auto& sine = sinDegreeTable();
    const auto& cosine = cosDegreeTable();
    // The callback yields one point per loop for step k, at 15 x k degrees. At k = 6 the cosine is
    // 0 and the sine 1, so the points are (0, b, 0), (0, 0, c) and (a, 0, 0).
    placeWireLoops<loopCount>(out, loopSegments, f.getWarp(), f.getPlacement(),
                              [&](int k, Qx3DPoint* local) {
                                  const double c = cosine[15 * k];
                                  const double n = sine[15 * k];
                                  local[0] = {s.a * c, s.b * n, 0.0};
                                  local[1] = {0.0, s.b * c, s.c * n};
                                  local[2] = {s.a * n, 0.0, s.c * c};
                              });
}

void QxMetaEllipsoidDrawer::axisEnds(const QxMetaEllipsoidFigure& f, Qx3DPoint* out) {
    const SemiAxes s = loopAxes(f);
    placeAxisEnds(f.getPlacement(), s.a, s.b, s.c, out);
}

void QxMetaEllipsoidDrawer::narrowToShown(double& maxX, double& maxY, double& maxZ, double& minX,
                                          double& minY, double& minZ, const Qx3DTMatrix* m) const {
    // The centre as it appears in the (transformed) box.
    const Qx3DPoint& c = shape().getCentre();
    // The centre must go through the same matrix as the box, or the shrinking would also shift it.
    shrinkTowards(m != nullptr ? c.transformed(*m) : c, maxX, maxY, maxZ, minX, minY, minZ);
}
