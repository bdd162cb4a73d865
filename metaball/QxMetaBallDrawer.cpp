/*
 * Draws a ball's outline from the figure's own centre and radius, and shrinks boxes built from the
 * influence radius to the visible surface. circlePoints fills one array with three circles, which
 * drawWire passes on as three closed loops; axis lines follow when there is a warp.
 */
#include "metaball/QxMetaBallDrawer.h"

#include "figures/core/QxGLEngine.h"
#include "metaball/QxMetaBallFigure.h"
#include "metaball/QxMetaFalloff.h"
#include "metaball/QxMetaLocalFrame.h"
#include "metaball/QxMetaWireDrawing.h"

#include <GL/gl.h>

#include <cmath>
#include <numbers>

namespace {

constexpr int circleCount = 3;
// Half the visible fraction of a box's extent: the visible surface of a box
// made from the influence radius.
constexpr double visibleHalfExtent = metaSurfaceRatio / 2.0;

void shrinkAboutMidpoint(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                         double& minZ) {
    double* hi[3] = {&maxX, &maxY, &maxZ};
    double* lo[3] = {&minX, &minY, &minZ};
    for (int k = 0; k < 3; ++k) {
        // Midpoint and extent are both taken before either bound is written. A box from -R to R
        // has extent 2R, so it ends at plus and minus metaSurfaceRatio x R.
        const double mid = (*hi[k] + *lo[k]) / 2.0;
        const double extent = *hi[k] - *lo[k];
        *hi[k] = mid + extent * visibleHalfExtent;
        *lo[k] = mid - extent * visibleHalfExtent;
    }
}

} // namespace

QxMetaBallDrawer::QxMetaBallDrawer(int pickMode, QxMetaBallFigure* owner)
    : QxMetaWireDrawer(pickMode, owner) {}

const QxMetaBallFigure& QxMetaBallDrawer::ball() const {
    return *static_cast<const QxMetaBallFigure*>(figure);
}

// out must have room for 72 points, stored circle after circle: point 3 of the second circle is at
// index 27.
void QxMetaBallDrawer::circlePoints(const QxMetaBallFigure& f, Qx3DPoint* out) {
    const double r = metaSurfaceRatio * f.getRadius() * circleScale;
    const QxMetaWarp* warp = f.getWarp();
    const Qx3DPoint& c = f.getCentre();
    for (int i = 0; i < circleSegments; ++i) {
        const double a = i * (2.0 * std::numbers::pi / circleSegments);
        const double rc = r * std::cos(a);
        const double rs = r * std::sin(a);
        const Qx3DPoint offsets[circleCount] = {{rc, rs, 0.0}, {0.0, rc, rs}, {rs, 0.0, rc}};
        for (int k = 0; k < circleCount; ++k) {
            // The warp works on offsets from the ball's centre, so the centre is added after it;
            // the other order would make the shape depend on the ball's position.
            out[k * circleSegments + i] = c + metaWarpForward(warp, offsets[k]);
        }
    }
}

void QxMetaBallDrawer::drawWire(QxGLEngine& engine) const {
    const QxMetaBallFigure& f = ball();
    Qx3DPoint points[circleCount * circleSegments];
    circlePoints(f, points);
    drawLineLoops(points, circleCount, circleSegments);

    if (f.getWarp() != nullptr) {
        const double r = metaSurfaceRatio * f.getRadius() * circleScale;
        const Qx3DPoint& c = f.getCentre();
        // The axis ends are not passed through the warp, so these lines stay straight and parallel
        // to the coordinate axes.
        const Qx3DPoint ends[3] = {c + Qx3DPoint(r, 0, 0), c + Qx3DPoint(0, r, 0),
                                   c + Qx3DPoint(0, 0, r)};
        drawAxisLines(engine, c, ends);
    }
}

void QxMetaBallDrawer::narrowToShown(double& maxX, double& maxY, double& maxZ, double& minX,
                                     double& minY, double& minZ, const Qx3DTMatrix*) const {
    shrinkAboutMidpoint(maxX, maxY, maxZ, minX, minY, minZ);
}
