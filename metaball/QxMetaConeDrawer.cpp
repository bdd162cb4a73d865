#include "metaball/QxMetaConeDrawer.h"

#include "metaball/QxMetaAxialDrawerImpl.h"
#include "metaball/QxMetaConeFigure.h"
#include "metaball/QxMetaLocalFrame.h"
#include "metaball/QxMetaWarp.h"

#include <cmath>
#include <numbers>

template class QxMetaAxialDrawer<QxMetaConeDrawer, QxMetaConeFigure>;

namespace {

constexpr int steps = 10;

} // namespace

QxMetaConeDrawer::QxMetaConeDrawer(int pickMode, QxMetaConeFigure* owner)
    : QxMetaAxialDrawer(pickMode, owner, 1, true) {}

std::vector<Qx3DPoint> QxMetaConeDrawer::framePoints(const QxMetaConeFigure& f) {
    const double r = 1.05 * f.getVisibleRadius();
    const double t = f.getVisibleHeight();
    const Qx3DTMatrix m = f.getPlacement();
    const QxMetaWarp* warp = f.getWarp();
    auto mapped = [&](double x, double y, double z) {
        return metaWarpForward(warp, Qx3DPoint(x, y, z)).transformed(m);
    };
    std::vector<Qx3DPoint> out;
    for (int i = 0; i < metaAxialDrawing::circlePoints; ++i) {
        const double a = i * (2.0 * std::numbers::pi / metaAxialDrawing::circlePoints);
        out.push_back(mapped(r * std::cos(a), r * std::sin(a), -t / 2.0));
    }
    const double foot[4][2] = {{r, 0}, {0, r}, {-r, 0}, {0, -r}};
    const int lineSteps = warp == nullptr ? 1 : steps;
    for (const auto& p : foot) {
        for (int i = 0; i <= lineSteps; ++i) {
            const double s = double(i) / lineSteps;
            out.push_back(mapped(p[0] * (1.0 - s), p[1] * (1.0 - s), -t / 2.0 + s * t));
        }
    }
    return out;
}
