/*
 * Computes the field of a ball and keeps the values cached for it: the squared radius, the simple
 * flag, the field box and the warped centre. The setters store a value and then refresh the caches
 * that depend on it. evaluate takes a short path for simple balls and otherwise undoes the warp,
 * applies the softness and scales by the weight. evaluateMany repeats the short path in a loop and
 * must give the same results.
 */
#include "metaball/QxMetaBallElement.h"

#include "geometry/Qx3DTMatrix.h"
#include "metaball/QxMetaElementValues.h"
#include "metaball/QxMetaFalloff.h"
#include "metaball/QxMetaLocalFrame.h"
#include "metaball/QxMetaWarp.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// The kernel shared by every ball element.
constinit const QxMetaCubicFalloff ballFalloff;

// The softness formula never divides by less than this.
constexpr double smallestSoftness = 5e-05;

// A negative or zero radius also becomes the minimum, which keeps the divisions by the radius
// valid. NaN would pass through, so callers test for finite values first.
double clampedRadius(double radius) {
    return radius < QxMetaBallElement::minimumRadius ? QxMetaBallElement::minimumRadius : radius;
}

} // namespace

QxMetaBallElement::QxMetaBallElement(const QxMetaBallShape& shape, QxMetaColour8 colour,
                                     QxModelFigure* ownerFigure)
    : QxMetaBoundedElement(ballFalloff, shape.weight, colour, ownerFigure) {
    // Tested before any clamping, because neither clampedRadius nor std::clamp stops a NaN.
    if (!std::isfinite(shape.radius) || !std::isfinite(shape.softness) ||
        !std::isfinite(shape.weight) || !isFiniteMetaPoint(shape.centre)) {
        throw std::invalid_argument("metaball element: non-finite parameter");
    }
    radius = clampedRadius(shape.radius);
    radiusSquared = radius * radius;
    softness = std::clamp(shape.softness, 0.0, 1.0);
    centre = shape.centre;
    updateSimpleFlag();
    updateBounds();
}

bool QxMetaBallElement::transform(const Qx3DTMatrix& m) {
    centre = centre.transformed(m);
    updateBounds();
    return true;
}

void QxMetaBallElement::getShapeBox(double box[6], const Qx3DTMatrix& m) const {
    const Qx3DPoint c = centre.transformed(m);
    const double r = std::fabs(radius);
    // The three maxima come first, then the three minima, as in fieldBox. The warp is not applied
    // here.
    box[0] = c.x + r;
    box[1] = c.y + r;
    box[2] = c.z + r;
    box[3] = c.x - r;
    box[4] = c.y - r;
    box[5] = c.z - r;
}

double QxMetaBallElement::evaluate(double x, double y, double z) const {
    // Offsets are rounded to floats before squaring.
    float dx = static_cast<float>(x - centre.x);
    float dy = static_cast<float>(y - centre.y);
    float dz = static_cast<float>(z - centre.z);
    if (simple) {
        // Working with squares avoids a root: a point at distance 1 from a ball of radius 2 gives
        // q = 0.25, and the cubic kernel gives 0.75 cubed, about 0.42.
        const double q = (double(dx) * dx + double(dy) * dy + double(dz) * dz) / radiusSquared;
        // The ball's own kernel inline: the field asks tens of millions of points.
        return falloff == &ballFalloff ? QxMetaCubicFalloff::cubicValueOfSquare(q)
                                       : falloff->valueOfSquare(q);
    }
    // inverse changes the offsets in place, so the distance below is measured in the unwarped
    // ball.
    if (warp != nullptr) {
        warp->inverse(dx, dy, dz);
    }
    const double s2 = double(dx) * dx + double(dy) * dy + double(dz) * dz;
    const double e = 1.0 - softness;
    if (std::fabs(e) < 5e-05) {
        return falloff->valueOfSquare(s2 / radiusSquared) * weight;
    }
    // Softness changes the slope but leaves the visible surface in place. With radius 2 and
    // softness 0.5, a point at distance 2 x metaSurfaceRatio gives (2 - 1) x metaSurfaceRatio / 1,
    // the same t as at softness 1.
    const double t = (std::sqrt(s2) - radius * metaSurfaceRatio * e) /
                     (std::max(softness, smallestSoftness) * radius);
    return falloff->value(t) * weight;
}

void QxMetaBallElement::evaluateMany(const float* x, const float* y, const float* z,
                                     std::size_t count, double* values) const {
    // The loop below knows neither warp, weight, softness nor another kernel, so such balls go
    // point by point through evaluate.
    if (!simple || falloff != &ballFalloff) {
        for (std::size_t i = 0; i < count; ++i) {
            values[i] = evaluate(x[i], y[i], z[i]);
        }
        return;
    }
    // evaluate's simple case, step for step.
    const double cx = centre.x;
    // Local copies, because a write through values could otherwise alias these double members and
    // force a reload for each point.
    const double cy = centre.y;
    const double cz = centre.z;
    const double r2 = radiusSquared;
    // The kernel without its branch, so that the loop runs in vector
    // registers: u^3 is positive or +0 exactly when q <= 1, and a q beyond 1
    // (or not a number) gives +0 as in the kernel.
    for (std::size_t i = 0; i < count; ++i) {
        // The subtraction runs in double and is then rounded to float, as in evaluate; subtracting
        // in float would give slightly different values.
        const float dx = static_cast<float>(double(x[i]) - cx);
        const float dy = static_cast<float>(double(y[i]) - cy);
        const float dz = static_cast<float>(double(z[i]) - cz);
        const double q = (double(dx) * dx + double(dy) * dy + double(dz) * dz) / r2;
        const double u = 1.0 - q;
        const double cube = u * u * u;
        values[i] = cube > 0.0 ? cube : 0.0;
    }
}

bool QxMetaBallElement::getCentre(double& x, double& y, double& z) const {
    x = warpedCentre.x;
    y = warpedCentre.y;
    z = warpedCentre.z;
    return true;
}

bool QxMetaBallElement::setRadius(double value) {
    if (!std::isfinite(value)) {
        return false;
    }
    radius = clampedRadius(value);
    radiusSquared = radius * radius;
    updateBounds();
    return true;
}

bool QxMetaBallElement::setSoftness(double value) {
    if (!std::isfinite(value)) {
        return false;
    }
    softness = std::clamp(value, 0.0, 1.0);
    updateSimpleFlag();
    return true;
}

bool QxMetaBallElement::setWeight(double value) {
    if (!QxMetaBoundedElement::setWeight(value)) {
        return false;
    }
    // The short path ignores the weight, so a change from 1 to 2 must clear the flag or the new
    // weight would have no effect.
    updateSimpleFlag();
    return true;
}

bool QxMetaBallElement::setCentre(const Qx3DPoint& value) {
    if (!isFiniteMetaPoint(value)) {
        return false;
    }
    centre = value;
    updateBounds();
    return true;
}

// The box and the warped centre are computed from the warp's present state. After the warp is
// changed in place, this or updateBounds has to run again.
void QxMetaBallElement::setWarp(const QxMetaWarp* value) {
    warp = value;
    updateBounds();
    updateSimpleFlag();
}

bool QxMetaBallElement::updateSimpleFlag() {
    // The tolerance lets values that differ from 1 only by rounding keep the short path, which
    // treats them as exactly 1.
    simple = warp == nullptr && std::fabs(weight - 1.0) < 1e-9 && std::fabs(softness - 1.0) < 1e-9;
    return simple;
}

void QxMetaBallElement::updateBounds() {
    const double r = std::fabs(radius);
    if (warp == nullptr) {
        fieldBox[0] = static_cast<float>(centre.x + r);
        fieldBox[1] = static_cast<float>(centre.y + r);
        fieldBox[2] = static_cast<float>(centre.z + r);
        fieldBox[3] = static_cast<float>(centre.x - r);
        fieldBox[4] = static_cast<float>(centre.y - r);
        fieldBox[5] = static_cast<float>(centre.z - r);
        warpedCentre = centre;
        return;
    }
    // Sample the surface of the cube [-r, r]^3 on an 11 x 11 grid per face
    // and take the box of the forward-mapped samples.
    const double high[3] = {r, r, r};
    const double low[3] = {-r, -r, -r};
    // Ten steps of 0.2 r span the cube: r = 5 gives samples at -5, -4 and so on up to 5.
    const double h[3] = {0.2 * r, 0.2 * r, 0.2 * r};
    double grid[3][11];
    fillMetaBoxGrid(grid, low, h);
    double mapped[6];
    metaWarpedFaceBox(mapped, *warp, grid, low, high, nullptr);
    const double c[3] = {centre.x, centre.y, centre.z};
    for (int k = 0; k < 3; ++k) {
        // The samples were mapped around the local origin, so the centre is added only now.
        fieldBox[k] = static_cast<float>(mapped[k] + c[k]);
        fieldBox[3 + k] = static_cast<float>(mapped[3 + k] + c[k]);
    }
    // The warped local origin, placed at the centre.
    warpedCentre = centre + metaWarpForward(warp, Qx3DPoint(0, 0, 0));
}
