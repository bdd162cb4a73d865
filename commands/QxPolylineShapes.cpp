/*
 * Computes star, spiral and rectangle outlines as segments in a local frame and passes them one at
 * a time to a sink. The sink places both ends and adds the segment to a point list, which joins
 * matching ends into chains. The generators therefore need not emit segments in path order, but
 * ends that belong together must come out nearly equal. After the last add, release hands the list
 * to the caller.
 */
#include "commands/QxPolylineShapes.h"

#include "commands/QxAddFigureForm.h" // placePoint
#include "geometry/Qx3DSegment.h"
#include "geometry/QxGeometricQueries.h"
#include "geometry/QxPointList.h"

#include <cmath>
#include <utility>

namespace {

constexpr double pi = 3.14159265358979;
constexpr double halfPi = 1.570796326794895;
constexpr double twoPi = 6.28318530717959;
constexpr double degreesToRadians = 0.0174532925199433;
constexpr float spiralRemainderTolerance = 5e-05f;

} // namespace

QxPolylineSink::QxPolylineSink(const Qx3DTMatrix& placement)
    : placement_(placement), points_(std::make_unique<QxPointListShape>()) {}

// Defined here, where QxPointListShape is complete; the header just declares it, and unique_ptr
// cannot delete an incomplete type.
QxPolylineSink::~QxPolylineSink() = default;

void QxPolylineSink::add(const Qx3DPoint& localStart, const Qx3DPoint& localEnd) {
    const std::uint8_t attribute = 0;
    points_->addSegment(Qx3DSegment(placePoint(placement_, localStart), placePoint(placement_, localEnd)),
                        &attribute);
}

// Leaves points_ null, so neither add nor points() may be called afterwards.
std::unique_ptr<QxPointListShape> QxPolylineSink::release() {
    return std::move(points_);
}

// ---- Star ----

double starInnerRadiusRatio(int n) {
    const double a = twoPi / n;
    const Qx3DPoint first(1.0, 0.0, 0.0);
    const Qx3DPoint next(std::cos(a), std::sin(a), 0.0);
    const Qx3DPoint previous(std::cos(-a), std::sin(-a), 0.0);
    const Qx3DSegment bisector(Qx3DPoint(0.0, 0.0, 0.0), (first + next) * 0.5);
    // next and previous share the x value cos(a), so this line is vertical. For n = 5 it lies at
    // 0.309 and the bisector, at 36 degrees, meets it at distance 0.309 / 0.809 = 0.382.
    const Qx3DSegment edge(next, previous);
    // The two lines are never parallel for n >= 3; their crossing lies
    // beyond the segments when the star turns inside out (n = 3).
    Qx3DPoint crossing(0.0, 0.0, 0.0);
    intersectSegments(bisector, edge, crossing);
    return crossing.length();
}

void generateStar(double outerRadius, double innerRadius, int points, QxPolylineSink& sink) {
    if (points < 1)
        return;
    const double p = pi / points;
    const auto inner = [innerRadius](double angle) {
        return Qx3DPoint(innerRadius * std::cos(angle), innerRadius * std::sin(angle), 0.0);
    };
    Qx3DPoint previousInner = inner(halfPi - p);
    // Five points start at the inner angle of 54 degrees; outer 90 and inner 126 follow. The last
    // inner angle is 414, a full turn on from 54, which closes the loop.
    for (int k = 0; k < points; ++k) {
        const double beta = (k * twoPi) / points;
        const Qx3DPoint outer(outerRadius * std::cos(beta + halfPi), outerRadius * std::sin(beta + halfPi), 0.0);
        const Qx3DPoint nextInner = inner(beta + (p + halfPi));
        sink.add(previousInner, outer);
        sink.add(outer, nextInner);
        previousInner = nextInner;
    }
}

// ---- Spiral ----

double spiralStepCount(const QxSpiralValues& values) {
    if (values.totalAngle == 0.0f || values.angleStep == 0.0f)
        return 0.0;
    const float quotient = values.totalAngle / values.angleStep;
    // NaN needs its own test because its comparison with 0 is false.
    if (std::isnan(quotient) || quotient <= 0.0f)
        return 0.0;
    return std::floor(static_cast<double>(quotient));
}

bool spiralHasRemainder(const QxSpiralValues& values) {
    if (values.totalAngle == 0.0f || values.angleStep == 0.0f)
        return false;
    // For 100 degrees in steps of 18 there are 5 whole steps and a remainder of 10, hence 6
    // segments.
    return std::fmod(values.totalAngle, values.angleStep) > spiralRemainderTolerance;
}

double spiralSegmentCount(const QxSpiralValues& values) {
    return spiralStepCount(values) + (spiralHasRemainder(values) ? 1.0 : 0.0);
}

void generateSpiral(const QxSpiralValues& values, QxPolylineSink& sink) {
    const double steps = spiralStepCount(values);
    const double radius = values.radius;
    const double step = values.angleStep;
    // A zero total angle makes this value meaningless, but then there are no steps and no
    // remainder, so it goes unused.
    const double rise = (step * values.height) / values.totalAngle;
    const auto point = [radius](double angle, double z) {
        return Qx3DPoint(radius * std::cos(angle), radius * std::sin(angle), z);
    };
    const double stepRadians = step * degreesToRadians;
    // The end of a segment and the start of the next multiply in a different order, so they may
    // differ by rounding; the point list's joining tolerance absorbs that.
    for (double k = 0.0; k < steps; k += 1.0)
        sink.add(point(k * stepRadians, rise * k), point(((k + 1.0) * step) * degreesToRadians, rise * (k + 1.0)));
    if (spiralHasRemainder(values)) {
        const double total = static_cast<double>(values.totalAngle) * degreesToRadians;
        sink.add(point(steps * stepRadians, rise * steps), point(total, values.height));
    }
}

// ---- Rectangle ----

void generateRectangle(double width, double length, int across, int down, QxPolylineSink& sink) {
    const double acrossPieces = static_cast<float>(across);
    const double downPieces = static_cast<float>(down);
    const auto x = [&](int i) { return (i * width) / acrossPieces - width * 0.5; };
    const auto y = [&](int j) { return (j * length) / downPieces - length * 0.5; };
    const double halfWidth = width / 2;
    const double halfLength = length / 2;
    for (int i = 0; i < across; ++i) {
        sink.add({x(i), -halfLength, 0.0}, {x(i + 1), -halfLength, 0.0});
        // Upper pieces run right to left and alternate with the lower ones, so two separate chains
        // grow here until the side edges connect them.
        sink.add({x(i + 1), halfLength, 0.0}, {x(i), halfLength, 0.0});
    }
    for (int j = 0; j < down; ++j) {
        sink.add({-halfWidth, y(j + 1), 0.0}, {-halfWidth, y(j), 0.0});
        sink.add({halfWidth, y(j), 0.0}, {halfWidth, y(j + 1), 0.0});
    }
}
