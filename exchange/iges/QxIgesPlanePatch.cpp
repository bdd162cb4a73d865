/*
 * Turns a plane given by a point and two directions into a bilinear patch and stretches that patch
 * over a set of points. One function builds the patch with both parameters running from 0 to 1,
 * one gathers points from curves, and the last rebuilds the patch around such points. The fit
 * takes its axes from the patch's own corners, so it expects the unit square and not a patch it
 * has already stretched.
 */
#include "exchange/iges/QxIgesPlanePatch.h"

#include "nurbs/QxNurbsSurface.h"

#include <algorithm>
#include <cmath>

namespace {

double igesPlaneDot(const Qx3DPoint& a, const Qx3DPoint& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

} // namespace

std::vector<Qx3DPoint>
igesCurveControlPoints(const std::vector<std::unique_ptr<QxNurbsCurve>>& curves) {
    // Homogeneous points are divided by their weight, so (2, 4, 6, 2) gives (1, 2, 3). A point of
    // weight zero has no Cartesian position and is left out.
    std::vector<Qx3DPoint> points;
    for (const auto& c : curves)
        if (c)
            for (const Qx4DPoint& h : c->getControlPoints())
                if (h.w != 0.0)
                    points.emplace_back(h.x / h.w, h.y / h.w, h.z / h.w);
    return points;
}

std::unique_ptr<QxNurbsSurface> igesPlaneUnitSquare(const Qx3DPoint& origin,
                                                    const Qx3DPoint& reference,
                                                    const Qx3DPoint& normal) {
    const Qx3DPoint side(normal.y * reference.z - normal.z * reference.y,
                         normal.z * reference.x - normal.x * reference.z,
                         normal.x * reference.y - normal.y * reference.x);
    // The first parameter runs fastest, so the corner along `reference` comes second.
    // fitIgesPlanePatch relies on this when it reads point (1, 0) as the end of the first axis.
    const Qx3DPoint corners[4] = {origin, origin + reference, origin + side,
                                  origin + reference + side};
    std::vector<Qx4DPoint> grid;
    for (const Qx3DPoint& c : corners)
        grid.emplace_back(c.x, c.y, c.z, 1.0);
    auto surface = std::make_unique<QxNurbsSurface>();
    if (!surface->init({0, 0, 1, 1}, {0, 0, 1, 1}, 2, 2, std::move(grid), 1, 1, false, false, false,
                       0.0, false))
        return nullptr;
    return surface;
}

void fitIgesPlanePatch(QxNurbsSurface& surface, const std::vector<Qx3DPoint>& points) {
    if (points.empty())
        return;
    Qx3DPoint o, ou, ov;
    if (!surface.getControlPoint3D(0, 0, o) || !surface.getControlPoint3D(1, 0, ou) ||
        !surface.getControlPoint3D(0, 1, ov))
        return;
    const Qx3DPoint a = ou - o, b = ov - o;
    double s0 = HUGE_VAL, s1 = -HUGE_VAL, t0 = HUGE_VAL, t1 = -HUGE_VAL;
    for (const Qx3DPoint& p : points) {
        const double s = igesPlaneDot(a, p - o), t = igesPlaneDot(b, p - o);
        s0 = std::min(s0, s);
        s1 = std::max(s1, s);
        t0 = std::min(t0, t);
        t1 = std::max(t1, t);
    }
    // Half of 1.1 times the extent is 0.55 of it, laid about the middle: s from 0 to 10 gives sc =
    // 5 and sh = 5.5, so the patch runs from -0.5 to 10.5.
    const double sc = 0.5 * (s0 + s1), sh = 0.55 * (s1 - s0);
    const double tc = 0.5 * (t0 + t1), th = 0.55 * (t1 - t0);
    if (!(sh > 0.0) || !(th > 0.0))
        return;
    // The knots below are these same limits, which makes a parameter pair equal to the plane
    // coordinates of its point.
    const double ss[2] = {sc - sh, sc + sh}, ts[2] = {tc - th, tc + th};
    std::vector<Qx4DPoint> grid;
    for (const double tv : ts)
        for (const double sv : ss) {
            const Qx3DPoint p = o + a * sv + b * tv;
            grid.emplace_back(p.x, p.y, p.z, 1.0);
        }
    surface.init({ss[0], ss[0], ss[1], ss[1]}, {ts[0], ts[0], ts[1], ts[1]}, 2, 2, std::move(grid),
                 1, 1, false, false, false, 0.0, false);
}
