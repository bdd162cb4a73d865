/*
 * Computes the world points of the wire frame around a box metaball's shown faces. The corners are
 * laid out in the figure's local axes, bent by the warp if there is one, and then placed in the
 * world. Straight edges need only their ends, while warped ones are sampled in steps.
 */
#include "metaball/QxMetaBoxDrawer.h"

#include "metaball/QxMetaBlockDrawerImpl.h"
#include "metaball/QxMetaBoxFigure.h"
#include "metaball/QxMetaWarp.h"

template class QxMetaBlockDrawer<QxMetaBoxDrawer, QxMetaBoxFigure>;

QxMetaBoxDrawer::QxMetaBoxDrawer(int pickMode, QxMetaBoxFigure* owner)
    : QxMetaBlockDrawer(pickMode, owner, 2, false) {}

std::vector<Qx3DPoint> QxMetaBoxDrawer::framePoints(const QxMetaBoxFigure& f) {
    using metaBlockDrawing::steps;
    const double a = f.getShownSize(0) / 2.0;
    const double b = f.getShownSize(1) / 2.0;
    const double c = f.getShownSize(2) / 2.0;
    const Qx3DTMatrix m = metaBlockDrawing::placement(f);
    // Listed in order around the face, so neighbours share an edge and the index modulo 4 closes
    // the loop.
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
    // The warp works in local coordinates and so must come before the placement.
    auto warped = [&](double x, double y, double z) {
        return metaWarpForward(warp, Qx3DPoint(x, y, z)).transformed(m);
    };
    for (double z : {-c, c}) {
        for (int side = 0; side < 4; ++side) {
            const Qx3DPoint& p = corners[side];
            const Qx3DPoint& q = corners[(side + 1) % 4];
            // Stops short of the end corner, which the next side adds as its first point; the side
            // edges below include both ends.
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
