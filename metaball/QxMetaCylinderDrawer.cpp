#include "metaball/QxMetaCylinderDrawer.h"

#include "metaball/QxMetaAxialDrawerImpl.h"
#include "metaball/QxMetaCylinderFigure.h"
#include "metaball/QxMetaLocalFrame.h"
#include "metaball/QxMetaWarp.h"

#include <cmath>
#include <numbers>

template class QxMetaAxialDrawer<QxMetaCylinderDrawer, QxMetaCylinderFigure>;

namespace {

constexpr int steps = 10;

} // namespace

QxMetaCylinderDrawer::QxMetaCylinderDrawer(int pickMode, QxMetaCylinderFigure* owner)
    : QxMetaAxialDrawer(pickMode, owner, 2, false) {}

std::vector<Qx3DPoint> QxMetaCylinderDrawer::framePoints(const QxMetaCylinderFigure& f) {
    const double r = 1.05 * f.getVisibleRadius();
    const double h = f.getVisibleHeight();
    const Qx3DTMatrix m = f.getPlacement();
    const QxMetaWarp* warp = f.getWarp();
    auto mapped = [&](double x, double y, double z) {
        return metaWarpForward(warp, Qx3DPoint(x, y, z)).transformed(m);
    };
    std::vector<Qx3DPoint> out;
    for (double z : {-h / 2.0, h / 2.0}) {
        for (int i = 0; i < metaAxialDrawing::circlePoints; ++i) {
            const double a = i * (2.0 * std::numbers::pi / metaAxialDrawing::circlePoints);
            out.push_back(mapped(r * std::cos(a), r * std::sin(a), z));
        }
    }
    const double foot[4][2] = {{r, 0}, {0, r}, {-r, 0}, {0, -r}};
    const int lineSteps = warp == nullptr ? 1 : steps;
    for (const auto& p : foot) {
        for (int i = 0; i <= lineSteps; ++i)
            out.push_back(mapped(p[0], p[1], -h / 2.0 + h * (double(i) / lineSteps)));
    }
    return out;
}
