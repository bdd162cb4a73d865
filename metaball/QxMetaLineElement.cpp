/*
 * Computes the field of a metaball stretched along a segment with a radius at each end. evaluate
 * takes a point back through the warp, expresses its distance from the shape as a ratio of the
 * smaller radius, adjusts that for softness and passes it to the shared falloff. It relies on the
 * lengths, midpoint and flags cached by updateBounds, so a change of segment, radii or warp has to
 * end with that call. Softness does not enter those values and needs no refresh.
 */
#include "metaball/QxMetaLineElement.h"

#include "geometry/Qx3DTMatrix.h"
#include "metaball/QxMetaElementValues.h"
#include "metaball/QxMetaFalloff.h"
#include "metaball/QxMetaLocalFrame.h"
#include "metaball/QxMetaWarp.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// The kernel shared by every segment element.
constinit const QxMetaCubicFalloff lineFalloff;

// Radii, lengths and softness closer than this count as equal or zero; the
// falloff width and the softness never divide by less.
constexpr double smallValue = 5e-05;

} // namespace

QxMetaLineElement::QxMetaLineElement(const QxMetaLineShape& shape, QxMetaColour8 colour,
                                     QxModelFigure* ownerFigure)
    : QxMetaBoundedElement(lineFalloff, shape.weight, colour, ownerFigure) {
    // Tested before anything is derived, because std::clamp would let a NaN softness through and a
    // NaN coordinate would spread into the lengths and the box.
    if (!std::isfinite(shape.radiusStart) || !std::isfinite(shape.radiusEnd) ||
        !std::isfinite(shape.softness) || !std::isfinite(shape.weight) ||
        !isFiniteMetaPoint(shape.start) || !isFiniteMetaPoint(shape.end)) {
        throw std::invalid_argument("segment metaball element: non-finite parameter");
    }
    radiusStart = shape.radiusStart;
    radiusEnd = shape.radiusEnd;
    softness = std::clamp(shape.softness, 0.0, 1.0);
    oneMinusSoftness = 1.0 - softness;
    segment = Qx3DSegment(shape.start, shape.end);
    updateBounds();
}

bool QxMetaLineElement::transform(const Qx3DTMatrix& m) {
    // Only the end points are mapped; the radii keep their size even when m scales.
    segment.transform(m);
    updateBounds();
    return true;
}

// The order is max x, y, z, then min x, y, z. The radii are added after mapping, so m does not
// scale them, and the warp is left out.
void QxMetaLineElement::getShapeBox(double box[6], const Qx3DTMatrix& m) const {
    const Qx3DPoint s = segment.getStart().transformed(m);
    const Qx3DPoint e = segment.getEnd().transformed(m);
    box[0] = std::max(s.x + radiusStart, e.x + radiusEnd);
    box[1] = std::max(s.y + radiusStart, e.y + radiusEnd);
    box[2] = std::max(s.z + radiusStart, e.z + radiusEnd);
    box[3] = std::min(s.x - radiusStart, e.x - radiusEnd);
    box[4] = std::min(s.y - radiusStart, e.y - radiusEnd);
    box[5] = std::min(s.z - radiusStart, e.z - radiusEnd);
}

double QxMetaLineElement::evaluate(double x, double y, double z) const {
    Qx3DPoint p(x, y, z);
    // The shape stays unwarped and the query point is taken back instead, relative to the unwarped
    // midpoint, the same origin updateBounds uses for the forward map.
    if (warp != nullptr) {
        float dx = static_cast<float>(x - midpoint.x);
        float dy = static_cast<float>(y - midpoint.y);
        float dz = static_cast<float>(z - midpoint.z);
        warp->inverse(dx, dy, dz);
        p = Qx3DPoint(midpoint.x + dx, midpoint.y + dy, midpoint.z + dz);
    }
    const Qx3DPoint& a = segment.getStart();
    const Qx3DPoint& b = segment.getEnd();
    const double dA2 = (a - p).squaredLength();
    const double dB2 = (b - p).squaredLength();
    const double k = std::max(softness, smallValue);
    const double c = metaSurfaceRatio;
    // Near softness 1 the ratio is used as it is. Otherwise it is stretched about c, so the field
    // at ratio c stays the same: with c = 0.45 and softness 0.5, (0.45 - 0.225) / 0.5 = 0.45.
    const bool hard = std::fabs(oneMinusSoftness) < smallValue;
    // The falloff of a ratio u measured in falloff widths.
    auto ofRatio = [&](double u) {
        return hard ? weight * falloff->value(u)
                    : weight * falloff->value((u - c * oneMinusSoftness) / k);
    };
    // Takes a squared ratio, which spares the hard case a square root.
    auto ofSquare = [&](double q) {
        return hard ? weight * falloff->valueOfSquare(q)
                    : weight * falloff->value((std::sqrt(q) - c * oneMinusSoftness) / k);
    };
    const double rMax = std::max(radiusStart, radiusEnd);
    const double width = std::max(std::min(radiusStart, radiusEnd), smallValue);

    if (length < smallValue) {
        // A point-like segment is a ball of the larger radius.
        const double r = std::max(rMax, smallValue);
        return ofSquare(dA2 / (r * r));
    }
    // Position of the point's foot on the axis, measured from the start. With length 10, dA2 = 25
    // and dB2 = 65 it is (25 - 65 + 100) / 20 = 3, and h2 = 25 - 9 = 16. Rounding can push h2
    // below zero, hence the max before the later square root.
    const double along = (dA2 - dB2 + lengthSquared) / twiceLength;
    const double h2 = std::max(dA2 - along * along, 0.0);

    if (equalRadii) {
        if (h2 > radiusSquared) {
            return 0.0;
        }
        const double r2 = std::max(radiusSquared, smallValue * smallValue);
        // Beyond an end the distance runs to that end point, between them to the axis.
        const double q = along < 0.0 ? dA2 / r2 : (along > length ? dB2 / r2 : h2 / r2);
        return ofSquare(q);
    }

    if (h2 > rMax * rMax) {
        return 0.0;
    }
    const double dr = radiusEnd - radiusStart;
    if (std::fabs(dr) >= length) {
        // One end sphere holds the other: the larger end's cap rule covers
        // every point (the cone between them does not exist).
        const double d = std::sqrt(dr >= 0.0 ? dB2 : dA2);
        // Subtracting |dr| brings the ratio to 1 at the larger radius: with radii 4 and 10, d = 10
        // gives (10 - 6) / 4 = 1.
        return ofRatio((d - std::fabs(dr)) / width);
    }
    const double hd = std::sqrt(h2);
    const double s = std::sqrt(lengthSquared - dr * dr);
    // Slides the foot along the axis until the line from it to the point is perpendicular to the
    // cone. s is above zero because |dr| < length here. With length 10, dr = 6, hd = 4 and along =
    // 2, s = 8, the shift is 3 and along2 = 5.
    const double along2 = along + hd * dr / s;
    double u = 0.0;
    if (along2 < 0.0) {
        const double dA = std::sqrt(dA2);
        u = (dr >= 0.0 ? dA : dA + dr) / width;
    } else if (along2 > length) {
        const double dB = std::sqrt(dB2);
        u = (dr >= 0.0 ? dB - dr : dB) / width;
    } else {
        const double t = hd * dr / s;
        // n is the distance to the moved foot. Taking off the radius gained since the smaller end
        // makes the ratio 1 on the cone and joins the cap formulas without a jump. Continuing the
        // example with start radius 4, n = 5 and u = (5 - 3) / 4 = 0.5.
        const double n = std::sqrt(h2 + t * t);
        u = dr > 0.0 ? (n - dr * along2 / length) / width
                     : (n + (length - along2) * dr / length) / width;
    }
    return ofRatio(u);
}

bool QxMetaLineElement::getCentre(double& x, double& y, double& z) const {
    x = warpedMidpoint.x;
    y = warpedMidpoint.y;
    z = warpedMidpoint.z;
    return true;
}

bool QxMetaLineElement::setStart(const Qx3DPoint& point) {
    // A refused point leaves the element unchanged.
    if (!isFiniteMetaPoint(point)) {
        return false;
    }
    segment.setStart(point);
    updateBounds();
    return true;
}

bool QxMetaLineElement::setEnd(const Qx3DPoint& point) {
    if (!isFiniteMetaPoint(point)) {
        return false;
    }
    segment.setEnd(point);
    updateBounds();
    return true;
}

bool QxMetaLineElement::setRadiusStart(double radius) {
    if (!std::isfinite(radius)) {
        return false;
    }
    radiusStart = radius;
    updateBounds();
    return true;
}

bool QxMetaLineElement::setRadiusEnd(double radius) {
    if (!std::isfinite(radius)) {
        return false;
    }
    radiusEnd = radius;
    updateBounds();
    return true;
}

bool QxMetaLineElement::setSoftness(double value) {
    return setMetaSoftness(value, softness, oneMinusSoftness);
}

void QxMetaLineElement::setWarp(const QxMetaWarp* value) {
    // The pointer is kept, not a copy, so a warp edited in place leaves the box outdated until
    // updateBounds runs again.
    warp = value;
    updateBounds();
}

// Scales the smaller radius by the ratio and keeps the difference between the two: with a ratio of
// 0.45, radii 10 and 4 become 7.8 and 1.8.
double QxMetaLineElement::visibleRadius(double r, double other) {
    return r - (1.0 - metaSurfaceRatio) * std::min(r, other);
}

// Inverse of visibleRadius for both ends at once. The smaller end is divided by c, and the larger
// adds the visible difference, since c * (h - j) = vs - ve. With c = 0.45, 7.8 and 1.8 give j = 4
// and back the radii 4 + 6 = 10 and 4.
void QxMetaLineElement::radiiFromVisible(double vs, double ve, double& radiusStartOut,
                                         double& radiusEndOut) {
    const double c = metaSurfaceRatio;
    const double h = vs / c;
    const double j = ve / c;
    if (h > j) {
        radiusStartOut = j + c * (h - j);
        radiusEndOut = j;
    } else {
        radiusStartOut = h;
        radiusEndOut = h + c * (j - h);
    }
}

void QxMetaLineElement::updateBounds() {
    const Qx3DPoint& s = segment.getStart();
    const Qx3DPoint& e = segment.getEnd();
    length = (e - s).length();
    lengthSquared = length * length;
    twiceLength = 2.0 * length;
    midpoint = (s + e) * 0.5;
    equalRadii = std::fabs(radiusStart - radiusEnd) < smallValue;
    if (equalRadii) {
        // Set only for equal radii, the one case in which evaluate reads it.
        radiusSquared = radiusStart * radiusStart;
    }
    const double hi[3] = {std::max(s.x + radiusStart, e.x + radiusEnd),
                          std::max(s.y + radiusStart, e.y + radiusEnd),
                          std::max(s.z + radiusStart, e.z + radiusEnd)};
    const double lo[3] = {std::min(s.x - radiusStart, e.x - radiusEnd),
                          std::min(s.y - radiusStart, e.y - radiusEnd),
                          std::min(s.z - radiusStart, e.z - radiusEnd)};
    if (warp == nullptr) {
        for (int k = 0; k < 3; ++k) {
            fieldBox[k] = static_cast<float>(hi[k]);
            fieldBox[3 + k] = static_cast<float>(lo[k]);
        }
        warpedMidpoint = midpoint;
        return;
    }
    // Sample the faces of the box (relative to the midpoint) on an 11 x 11 grid
    // per face and take the box of the forward-mapped samples.
    const double m[3] = {midpoint.x, midpoint.y, midpoint.z};
    double low[3];
    double step[3];
    for (int k = 0; k < 3; ++k) {
        low[k] = lo[k] - m[k];
        // Ten steps lead from the low face to the high one, so grid indexes 0 and 10 are the face
        // planes passed below as first and last.
        step[k] = 0.1 * (hi[k] - lo[k]);
    }
    double grid[3][11];
    fillMetaBoxGrid(grid, low, step);
    const double first[3] = {grid[0][0], grid[1][0], grid[2][0]};
    const double last[3] = {grid[0][10], grid[1][10], grid[2][10]};
    double mapped[6];
    metaWarpedFaceBox(mapped, *warp, grid, first, last, nullptr);
    for (int k = 0; k < 3; ++k) {
        fieldBox[k] = static_cast<float>(mapped[k] + m[k]);
        fieldBox[3 + k] = static_cast<float>(mapped[3 + k] + m[k]);
    }
    // The warped local origin, placed at the midpoint.
    warpedMidpoint = midpoint + metaWarpForward(warp, Qx3DPoint(0, 0, 0));
}
