/*
 * Builds a torus as a product of two rational circles. One helper yields twelve homogeneous points
 * for a closed unit circle and another the matching knots; the builder calls both for the tube and
 * for the revolution, then combines each pair of circle points into one grid point. Bad input or a
 * refused init gives null, so callers must test the result.
 */
#include "nurbs/QxTorusSurface.h"

#include "nurbs/QxNurbsSurface.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

struct TorusCirclePoint {
    double x, y, w; // homogeneous unit-circle point
};

// The closed unit circle from `start`: four quadratic quarters raised to
// degree 3, the last point (the first again) left out.
std::vector<TorusCirclePoint> torusClosedCircle(double start) {
    constexpr double quarter = std::numbers::pi / 2.0;
    // Weight of a quarter arc's middle point, cos 45° ≈ 0.7071. The cosine and sine at mid, taken
    // with this weight, stand for the corner where the end tangents meet: from start 0 that is
    // (0.7071, 0.7071, 0.7071), the point (1, 1).
    const double w = std::cos(quarter / 2.0);
    std::vector<TorusCirclePoint> out;
    for (int k = 0; k < 4; ++k) {
        const double a0 = start + k * quarter, a1 = a0 + quarter, mid = a0 + quarter / 2.0;
        const TorusCirclePoint p0{std::cos(a0), std::sin(a0), 1.0};
        const TorusCirclePoint p1{std::cos(mid), std::sin(mid), w};
        const TorusCirclePoint p2{std::cos(a1), std::sin(a1), 1.0};
        out.push_back(p0);
        // Degree raising works on homogeneous values, weights included. For the first quarter from
        // 0 this gives (0.8047, 0.4714, 0.8047), the point (1, 0.5858).
        out.push_back({(p0.x + 2 * p1.x) / 3, (p0.y + 2 * p1.y) / 3, (p0.w + 2 * p1.w) / 3});
        out.push_back({(2 * p1.x + p2.x) / 3, (2 * p1.y + p2.y) / 3, (2 * p1.w + p2.w) / 3});
    }
    return out;
}

// start − π/2, then start + kπ/2 three times each for k = 0 … 4.
std::vector<double> torusClosedKnots(double start) {
    constexpr double quarter = std::numbers::pi / 2.0;
    // 16 knots fit 12 points at degree 3: 12 + 3 + 1.
    std::vector<double> knots{start - quarter};
    for (int k = 0; k <= 4; ++k)
        knots.insert(knots.end(), 3, start + k * quarter);
    return knots;
}

} // namespace

std::unique_ptr<QxNurbsSurface> makeTorusNurbsSurface(const Qx3DPoint& centre,
                                                      const Qx3DPoint& axis,
                                                      const Qx3DPoint& reference,
                                                      double majorRadius, double minorRadius,
                                                      double tubeStart, double revolveStart) {
    const double axisLength = axis.length();
    const double referenceLength = reference.length();
    // Written as negated comparisons so that NaN is refused as well.
    if (!(axisLength > 0.0) || !(referenceLength > 0.0) || !(majorRadius > 0.0) ||
        !(minorRadius > 0.0))
        return nullptr;
    const Qx3DPoint z = axis * (1.0 / axisLength);
    const Qx3DPoint x = reference * (1.0 / referenceLength);
    const Qx3DPoint y(z.y * x.z - z.z * x.y, z.z * x.x - z.x * x.z, z.x * x.y - z.y * x.x);
    const auto tube = torusClosedCircle(tubeStart);
    const auto ring = torusClosedCircle(revolveStart);
    std::vector<Qx4DPoint> grid;
    grid.reserve(tube.size() * ring.size());
    // The tube index runs fastest, matching the u count passed first to init.
    for (const TorusCirclePoint& d : ring) {
        for (const TorusCirclePoint& c : tube) {
            // Cross-section (radial, axial) homogeneous, then turned.
            const double radial = majorRadius * c.w + minorRadius * c.x;
            const double axial = minorRadius * c.y;
            const Qx3DPoint p =
                centre * (c.w * d.w) + (x * d.x + y * d.y) * radial + z * (axial * d.w);
            grid.emplace_back(p.x, p.y, p.z, c.w * d.w);
        }
    }
    auto surface = std::make_unique<QxNurbsSurface>();
    if (!surface->init(torusClosedKnots(tubeStart), torusClosedKnots(revolveStart),
                       static_cast<int>(tube.size()), static_cast<int>(ring.size()),
                       std::move(grid), 3, 3, true, true, false, 0.0, false))
        return nullptr;
    return surface;
}
