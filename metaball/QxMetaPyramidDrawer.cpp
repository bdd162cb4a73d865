/*
 * Builds the world points of the pyramid's wire frame from the figure's visible sizes, placement
 * and warp. Straight edges need only their end points, while warped ones are sampled.
 */
#include "metaball/QxMetaPyramidDrawer.h"

#include "metaball/QxMetaBlockDrawerImpl.h"
#include "metaball/QxMetaPyramidFigure.h"
#include "metaball/QxMetaWarp.h"

template class QxMetaBlockDrawer<QxMetaPyramidDrawer, QxMetaPyramidFigure>;

QxMetaPyramidDrawer::QxMetaPyramidDrawer(int pickMode, QxMetaPyramidFigure* owner)
    : QxMetaBlockDrawer(pickMode, owner, 1, true) {}

std::vector<Qx3DPoint> QxMetaPyramidDrawer::framePoints(const QxMetaPyramidFigure& f) {
    using metaBlockDrawing::steps;
    const double w = f.getVisibleBottomWidth() / 2.0;
    const double d = f.getVisibleBottomHeight() / 2.0;
    const double t = f.getVisibleHeight() / 2.0;
    const Qx3DTMatrix m = metaBlockDrawing::placement(f);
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
    // The warp acts on local coordinates, so it has to come before the placement matrix.
    auto warped = [&](const Qx3DPoint& p) { return metaWarpForward(warp, p).transformed(m); };
    for (int side = 0; side < 4; ++side) {
        const Qx3DPoint& a = corners[side];
        const Qx3DPoint& b = corners[(side + 1) % 4];
        // Stops short of the side's end, which the next side emits as its start: 4 sides of 10
        // points make the 40-point loop. The lateral edges below include both ends, hence 11
        // points each.
        for (int i = 0; i < steps; ++i)
            out.push_back(warped(a + (b - a) * (double(i) / steps)));
    }
    for (const Qx3DPoint& c : corners) {
        for (int i = 0; i <= steps; ++i)
            out.push_back(warped(c + (apex - c) * (double(i) / steps)));
    }
    return out;
}
