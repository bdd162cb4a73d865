/*
 * Turns points into arc parameters and arc parameters into shapes. arcThroughThreePoints and
 * arcEndTowards find the normal and the end angle, clampArcSweep bounds the sweep, and
 * makeArcShape and makeArcPolyline both place their points through QxArcFrame::pointAt, so the two
 * shapes agree. Angles stay in degrees until a shape is made.
 */
#include "interaction/QxArcConstruction.h"

#include "geometry/Qx3DSegment.h"
#include "geometry/QxGeometricQueries.h"
#include "geometry/QxPointList.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double degreesPerRadian = 180.0 / std::numbers::pi;

const Qx3DPoint zeroVector{0, 0, 0};

// Rounding can push a cosine just past 1 or -1, where acos would return NaN; the clamp keeps the
// result within 0 to 180.
double clampedAcosDegrees(double c) { return std::acos(std::clamp(c, -1.0, 1.0)) * degreesPerRadian; }

} // namespace

bool arcThroughThreePoints(const Qx3DPoint& p0, const Qx3DPoint& p1, const Qx3DPoint& p2,
                           QxArcThroughPoints& arc) {
    const Qx3DPoint a = p1 - p0;
    const Qx3DPoint b = p2 - p1;
    const Qx3DPoint n = Qx3DPoint::cross(a, b);
    if (n == zeroVector) {
        return false;
    }
    const Qx3DPoint normal = n.normalized();
    // An acute corner at P1 puts P1 on the longer way round.
    const bool major = Qx3DPoint::dot(a, b) < 0.0;
    const Qx3DPoint m01 = (p0 + p1) * 0.5;
    const Qx3DPoint m12 = (p1 + p2) * 0.5;
    const Qx3DPoint u1 = Qx3DPoint::cross(a, normal).normalized();
    const Qx3DPoint u2 = Qx3DPoint::cross(b, normal).normalized();
    double t1 = 0.0;
    double t2 = 0.0;
    // The centre is where the perpendicular bisectors of P0P1 and P1P2 meet. u1 has unit length,
    // so t1 is the signed distance from m01 to the centre.
    if (!closestParametersOfLines(Qx3DSegment(m01, m01 + u1), Qx3DSegment(m12, m12 + u2), t1, t2)) {
        return false;
    }
    const Qx3DPoint c = m01 + u1 * t1;
    const double radius = (p0 - c).length();
    const Qx3DPoint toEnd = p2 - c;
    const auto theta =
        static_cast<float>(clampedAcosDegrees(Qx3DPoint::dot(p0 - c, toEnd) / (toEnd.length() * radius)));
    arc.centre = c;
    arc.normal = normal;
    arc.startDirection = (p0 - c).normalized();
    arc.radius = radius;
    // theta is at most 180 and cannot tell the two ways round apart. With P0 (1,0,0), P1 (-1,0,0)
    // and P2 (0,-1,0), theta is 90 and the dot product -2, so the sweep is 270.
    arc.endAngle = major ? 360.0f - theta : theta;
    return true;
}

bool arcEndTowards(const Qx3DPoint& startDirection, const Qx3DPoint& f, Qx3DPoint& normal,
                   float& endAngle) {
    const Qx3DPoint n = Qx3DPoint::cross(startDirection, f).normalized();
    if (n == zeroVector) {
        return false;
    }
    normal = n;
    // Needs a unit startDirection, since only f's length is divided out. Start (1,0,0) and f
    // (0,-2,0) give the normal (0,0,-1) and 90, not 270 about +Z.
    endAngle = static_cast<float>(clampedAcosDegrees(Qx3DPoint::dot(startDirection, f) / f.length()));
    return true;
}

double clampArcSweep(float startAngle, float& endAngle) {
    double sweep = static_cast<double>(endAngle) - startAngle;
    if (sweep >= 360.0) {
        endAngle = startAngle + 360.0f;
        sweep = 360.0;
    } else if (sweep <= -360.0) {
        endAngle = startAngle - 360.0f;
        sweep = -360.0;
    }
    return sweep;
}

Qx3DPoint QxArcFrame::pointAt(double radians) const {
    const Qx3DPoint e = Qx3DPoint::cross(normal, startDirection);
    return centre + (startDirection * std::cos(radians) + e * std::sin(radians)) * radius;
}

QxArc makeArcShape(const QxArcFrame& frame, double startAngle, double sweep) {
    const Qx3DPoint startVector = frame.pointAt(startAngle / degreesPerRadian) - frame.centre;
    return QxArc(frame.centre, frame.normal, startVector, sweep / degreesPerRadian);
}

std::unique_ptr<QxPointListShape> makeArcPolyline(const QxArcFrame& frame, double startAngle,
                                                  double sweep, int divisionCount) {
    const bool fullTurn = std::fabs(sweep - 360.0) < 5e-05;
    // Two chords of a full circle would lie on the same diameter, so a full turn needs three. A
    // sweep of 90 with a count of 1 gives two steps of 45.
    const int k = std::max(divisionCount, fullTurn ? 3 : 2);
    const double s = startAngle / degreesPerRadian;
    const double step = sweep / degreesPerRadian / k;
    auto list = std::make_unique<QxPointListShape>();
    Qx3DPoint previous = frame.pointAt(s);
    for (int i = 1; i <= k; ++i) {
        const Qx3DPoint next = frame.pointAt(s + i * step);
        const std::uint8_t attribute = 0;
        list->addSegment(Qx3DSegment(previous, next), &attribute);
        previous = next;
    }
    return list;
}
