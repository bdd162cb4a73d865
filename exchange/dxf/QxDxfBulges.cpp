/*
 * Turns a bulged chord into a circular arc, or into points along that arc. Both public functions
 * filter out near-zero and non-finite bulges first, because the shared geometry step divides by a
 * height proportional to the bulge. That step yields centre, radius and unwrapped angles, whose
 * signed difference gives the sampling its direction.
 */
#include "exchange/dxf/QxDxfBulges.h"

#include <cmath>

namespace {

constexpr double dxfBulgeFullTurn = 6.28318530717959;

double bulgeAngleOf(double dx, double dy, double radius) {
    const double q = dx / radius;
    // Rounding can push the quotient just past ±1, where acos would give NaN.
    double a = q > 0.9999999999999999 ? 0.0 : q < -0.9999999999999999 ? 3.14159265358979 : std::acos(q);
    if (dy < 0)
        a = -a;
    return a;
}

// Steps 2 to 5 of the arc; false for a degenerate chord.
bool bulgeArcGeometry(const Qx3DPoint& p0, const Qx3DPoint& p1, double b, QxDxfBulgeArc& arc) {
    const double dx = p1.x - p0.x;
    const double dy = p1.y - p0.y;
    const double c = std::sqrt(dx * dx + dy * dy);
    // Written negated so that a NaN length is rejected too.
    if (!(c >= 1e-9) || !std::isfinite(c))
        return false;
    // s is the arc's height over the chord: (0,0) to (2,0) with bulge 0.5 gives s = 0.5, r = 1.25
    // and centre (1, 0.75).
    const double s = c / 2 * std::fabs(b);
    const double r = (s * s + c / 2 * (c / 2)) / (2 * s);
    if (!std::isfinite(r) || !(r > 0))
        return false;
    // Negative for |b| > 1, which moves the centre across the chord.
    const double d = r - s;
    const double sign = b > 0 ? 1.0 : -1.0;
    arc.centre = Qx3DPoint((p0.x + p1.x) / 2 - sign * dy * d / c, (p0.y + p1.y) / 2 + sign * dx * d / c,
                           0.0);
    arc.radius = r;
    arc.start = bulgeAngleOf(p0.x - arc.centre.x, p0.y - arc.centre.y, r);
    arc.end = bulgeAngleOf(p1.x - arc.centre.x, p1.y - arc.centre.y, r);
    // One angle gains a full turn where needed, so that start to end runs in the bulge's
    // direction.
    if (b >= 0) {
        if (arc.start > arc.end)
            arc.end += dxfBulgeFullTurn;
    } else if (arc.start < arc.end) {
        arc.start += dxfBulgeFullTurn;
    }
    return true;
}

} // namespace

bool bulgeToArc(const Qx3DPoint& start, const Qx3DPoint& end, double bulge, QxDxfBulgeArc& arc) {
    if (!(std::fabs(bulge) >= 1e-9) || !std::isfinite(bulge))
        return false;
    return bulgeArcGeometry(start, end, bulge, arc);
}

void bulgeToPoints(const Qx3DPoint& start, const Qx3DPoint& end, double bulge, double angleStep,
                   std::vector<Qx3DPoint>& points) {
    points.clear();
    if (!(std::fabs(bulge) >= 1e-9) || !std::isfinite(bulge)) {
        points.push_back(start);
        points.push_back(end);
        return;
    }
    QxDxfBulgeArc arc;
    if (!bulgeArcGeometry(start, end, bulge, arc))
        return;
    const double sweep = arc.end - arc.start;
    // The settings keep the step within 0.1 … 180 degrees; a step below
    // that would only ask for more points.
    if (!(angleStep >= 0.1 * 0.0174532925199433))
        angleStep = 0.1 * 0.0174532925199433;
    // The 1e-9 keeps rounding from adding a step when the sweep is an exact multiple.
    const int n = std::max(1, static_cast<int>(std::ceil((std::fabs(sweep) - 1e-9) / angleStep)));
    points.reserve(static_cast<std::size_t>(n) + 1);
    for (int k = 0; k <= n; ++k) {
        const double theta = arc.start + k * sweep / n;
        points.emplace_back(arc.centre.x + arc.radius * std::cos(theta),
                            arc.centre.y + arc.radius * std::sin(theta), 0.0);
    }
}
