/*
 * Finds where a curve comes closest to a point, in two ways. The global search samples the knot
 * spans, hands each pair of neighbouring samples to a box tree as an item, and lets the tree
 * measure items; a measurement walks along the curve from the item's middle parameter and leaves
 * an improvement in a record shared by the whole search. The local projections skip the sampling
 * and take Newton steps from a parameter the caller already has, so they reach the stationary
 * point their start leads to, which need not be the nearest one.
 */
#include "nurbs/QxClosestPoint.h"

#include "geometry/QxBSplineBasis.h"
#include "geometry/QxBoxTree.h"
#include "geometry/QxGeometryConstants.h"
#include "nurbs/QxBSplineCurve.h"
#include "nurbs/QxKnotRules.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxScratchBuffer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

// Cartesian point, first and second derivative at t in one basis pass
// (derivatives above the degree are zero). False where the curve cannot be
// evaluated or its weight vanishes.
bool curveDerivatives(const QxNurbsCurve& curve, double t, Qx3DPoint& c, Qx3DPoint& c1,
                      Qx3DPoint& c2) {
    const int p = curve.getDegree();
    const std::vector<double>& knots = curve.getKnotVector();
    const std::vector<Qx4DPoint>& points = curve.getControlPoints();
    // With fewer than 2p + 2 knots the entries knots[p] and knots[size - p - 1] would not enclose
    // a span; for degree 3 the least is 8 knots, with the range from knots[3] to knots[4].
    if (curve.isEmpty() || knots.size() < static_cast<std::size_t>(2 * p + 2)) {
        return false;
    }
    const int s = findKnotSpan(knots, t, p);
    if (s < 0) {
        return false;
    }
    // Basis derivatives above the degree vanish, so a degree-1 curve asks for order 1 only and c2
    // is read from the zeros that result starts with.
    const int order = std::min(2, p);
    const std::size_t width = static_cast<std::size_t>(p) + 1;
    QxBasisDerivativeScratch ders(width * (order + 1));
    basisFunctionDerivatives(ders.data(), t, s, order, knots, p);
    // Row d collects the d-th derivative of the weighted coordinates and, beside it, that of the
    // weight. The division by the weight has to wait until both sums are complete.
    double weighted[9] = {};
    double weights[3] = {};
    const std::size_t n = points.size();
    for (int d = 0; d <= order; ++d) {
        for (int j = 0; j <= p; ++j) {
            // A closed curve stores fewer points than its knots imply, so the p + 1 points of a
            // span near the seam run on into the first ones.
            const Qx4DPoint& q = points[wrappedIndex(s, p, j, n)];
            const double b = ders[d * width + j];
            weighted[3 * d] += b * q.x;
            weighted[3 * d + 1] += b * q.y;
            weighted[3 * d + 2] += b * q.z;
            weights[d] += b * q.w;
        }
    }
    if (std::fabs(weights[0]) < geometricTolerance) {
        return false;
    }
    double result[9] = {};
    if (!rationalCurveDerivatives(weighted, weights, order, 3, result)) {
        return false;
    }
    c.set(result[0], result[1], result[2]);
    c1.set(result[3], result[4], result[5]);
    c2.set(result[6], result[7], result[8]);
    return true;
}

// Keeps t' in [a, b]: a closed curve wraps across its seam, an open one clamps.
double intoRange(double t, double a, double b, bool closed) {
    const double length = b - a;
    // On [0, 10] a closed curve takes -3 to 10 - 3 = 7 and 12 to 0 + 2 = 2. The fmod also brings
    // in steps longer than a full turn: 25 becomes 5.
    if (t < a) {
        return closed ? b - std::fmod(a - t, length) : a;
    }
    if (t > b) {
        return closed ? a + std::fmod(t - b, length) : b;
    }
    return t;
}

// Where the curve may have a corner (a knot of multiplicity p or more
// inside the range) a step from one side stops on it: the tangent of one
// side says nothing about the other, and stepping across would swing between
// the feet on both sides' tangents without ever settling on the corner.
double stopAtCorner(const std::vector<double>& knots, int degree, double a, double b, double t,
                    double next) {
    auto isCorner = [&](std::vector<double>::const_iterator k) {
        // The range ends are not corners here, because intoRange clamps or wraps there afterwards.
        if (*k <= a || *k >= b) {
            return false;
        }
        const auto equal = std::equal_range(knots.begin(), knots.end(), *k);
        return equal.second - equal.first >= degree;
    };
    if (next > t) {
        // The search includes a knot equal to t, so a step that starts on a corner gets t back;
        // the caller then sees no movement and settles there.
        for (auto k = std::lower_bound(knots.begin(), knots.end(), t);
             k != knots.end() && *k < next; ++k) {
            if (isCorner(k)) {
                return *k;
            }
        }
    } else if (next < t) {
        // Downwards the walk begins at the last knot not above t, so a start on a corner is held
        // here as well.
        for (auto k = std::upper_bound(knots.begin(), knots.end(), t); k != knots.begin();) {
            --k;
            if (*k <= next) {
                break;
            }
            if (isCorner(k)) {
                return *k;
            }
        }
    }
    return next;
}

// Stores a result only when it beats the best so far, so the first of two equal distances wins.
// The record may be null, and the distance is returned either way because the tree compares items
// by it.
double report(QxCurveQueryRecord* record, double t, double squaredDistance) {
    if (record && squaredDistance < record->bestSquaredDistance) {
        record->bestSquaredDistance = squaredDistance;
        record->bestParameter = t;
    }
    return squaredDistance;
}

double dot2(const Qx2DVector& a, const Qx2DVector& b) {
    return a.x * b.x + a.y * b.y;
}
double length2(const Qx2DVector& a) {
    return std::sqrt(dot2(a, a));
}

} // namespace

// Repeats one step until it settles: replace the curve at t by its osculating circle or tangent
// line, find the foot of the point on that, and turn the way to the foot into a parameter change.
// The walk may leave the item's own piece, since only the range of the whole curve bounds it.
double QxCurveSpanItem::squaredDistance(const double& x, const double& y, const double& z,
                                        void* context) const {
    auto* record = static_cast<QxCurveQueryRecord*>(context);
    double a = 0.0;
    double b = 0.0;
    if (!curve_ || !curve_->getParameterRange(a, b)) {
        return infinity;
    }
    const bool closed = curve_->isClosed();
    const Qx3DPoint p(x, y, z);
    double t = midParameter_;
    for (int step = 0; step < 40; ++step) {
        Qx3DPoint c, c1, c2;
        if (!curveDerivatives(*curve_, t, c, c1, c2)) {
            return infinity;
        }
        const Qx3DPoint r = c - p;
        const double distance = r.length();
        if (distance <= 1e-6) {
            return report(record, t, distance * distance);
        }
        const double speed = c1.length();
        // The tangent is perpendicular to the line to the point within a cosine of 1e-6. Zero
        // speed passes too, as both sides are then 0, which keeps it away from the divisions by
        // speed below.
        if (std::fabs(Qx3DPoint::dot(c1, r)) <= 1e-6 * speed * distance) {
            return report(record, t, distance * distance);
        }
        // Foot point on the osculating circle where the curve bends enough,
        // else on the tangent line.
        const Qx3DPoint binormal = Qx3DPoint::cross(c1, c2);
        const double bend = binormal.length();
        Qx3DPoint foot;
        double delta = 0.0;
        bool circle = false;
        if (c2.length() > 1e-5 && bend >= 1e-6) {
            // Curvature is bend / speed^3, and this is its inverse. Above 1e8 the arc is as good
            // as straight and the tangent line serves instead.
            const double radius = speed * speed * speed / bend;
            if (radius <= 1e8) {
                // This product is the part of c2 perpendicular to c1, so it points from the curve
                // towards the centre of the circle.
                const Qx3DPoint normal = Qx3DPoint::cross(binormal, c1).normalized();
                const Qx3DPoint unitBinormal = binormal * (1.0 / bend);
                const Qx3DPoint centre = c + normal * radius;
                // The point is first dropped into the plane of the circle; its foot is then the
                // circle point in the same direction from the centre.
                const Qx3DPoint inPlane =
                    p - unitBinormal * Qx3DPoint::dot(p - centre, unitBinormal);
                const Qx3DPoint fromCentre = inPlane - centre;
                const double reach = fromCentre.length();
                // A point straight above the centre is equally far from the whole circle and gives
                // no direction, so the tangent step is used.
                if (reach > 0.0) {
                    foot = centre + fromCentre * (radius / reach);
                    // From c(t + delta) - c = c1 delta + c2 delta^2 / 2, the cross product with c1
                    // removes the first term and leaves delta^2 = 2 |c1 x (foot - c)| / bend. On a
                    // unit circle at speed 1 a foot a quarter turn away gives sqrt(2) = 1.41
                    // against the true 1.57, and later steps close the gap.
                    delta = std::sqrt(2.0 * Qx3DPoint::cross(c1, foot - c).length() / bend);
                    circle = true;
                }
            }
        }
        if (!circle) {
            const Qx3DPoint tangent = c1 * (1.0 / speed);
            foot = c + tangent * Qx3DPoint::dot(p - c, tangent);
            delta = (foot - c).length() / speed;
        }
        if (delta * speed <= 1e-6) {
            return report(record, t, distance * distance);
        }
        // Both formulas yield a size without direction; the side of the foot along the tangent
        // supplies the sign.
        if (Qx3DPoint::dot(c1, foot - c) < 0.0) {
            delta = -delta;
        }
        // Corners are looked up before wrapping, because a step wrapped across the seam would seem
        // to go the opposite way and be checked against the wrong knots.
        const double next = intoRange(
            stopAtCorner(curve_->getKnotVector(), curve_->getDegree(), a, b, t, t + delta), a, b,
            closed);
        // Movement is measured as length along the curve, so the limit does not depend on how the
        // curve is parametrised.
        if (std::fabs(next - t) * speed < 1e-6) {
            return report(record, next, distance * distance);
        }
        t = next;
    }
    // Nothing is recorded for a walk that did not settle, so this item cannot spoil the best
    // result of another.
    return infinity;
}

bool closestPointOnCurve(double& parameter, const Qx3DPoint& point, const QxNurbsCurve& curve) {
    double a = 0.0;
    double b = 0.0;
    if (curve.isEmpty() || !curve.getParameterRange(a, b)) {
        return false;
    }
    const std::vector<double>& knots = curve.getKnotVector();
    const int p = curve.getDegree();
    const int count = static_cast<int>(knots.size());
    int ia = -1;
    int ib = -1;
    // Both searches keep the last matching index. The sampling thus starts at the final copy of a
    // repeated start knot, and zero-length spans further on are skipped.
    for (int i = 0; i < count; ++i) {
        if (knots[i] == a) {
            ia = i;
        }
        if (knots[i] == b) {
            ib = i;
        }
    }
    std::vector<double> parameters;
    std::vector<Qx3DPoint> samples;
    if (ia >= 0) {
        for (int k = ia; k < ib; ++k) {
            if (knots[k] == knots[k + 1]) {
                continue;
            }
            // Each span gets p + 1 evenly spaced samples: degree 3 on [0, 3] gives 0, 1, 2 and 3,
            // and the next span leaves out its first one because 3 is already there.
            const double step = (knots[k + 1] - knots[k]) / p;
            for (int i = 0; i <= p; ++i) {
                if (i == 0 && !parameters.empty() && knots[k] == parameters.back()) {
                    continue;
                }
                // The span's end exactly, so that the next span can skip it.
                const double t = i == p ? knots[k + 1] : knots[k] + i * step;
                Qx3DPoint c;
                if (curve.getPosition3D(t, c)) {
                    parameters.push_back(t);
                    samples.push_back(c);
                }
            }
        }
    }
    if (samples.size() < 2) {
        return false;
    }

    double hi[3] = {-infinity, -infinity, -infinity};
    double lo[3] = {infinity, infinity, infinity};
    for (const Qx3DPoint& s : samples) {
        const double v[3] = {s.x, s.y, s.z};
        for (int k = 0; k < 3; ++k) {
            hi[k] = std::max(hi[k], v[k]);
            lo[k] = std::min(lo[k], v[k]);
        }
    }
    // The small constant keeps a flat extent, such as the z of a planar curve, from giving the
    // tree a box without thickness.
    for (int k = 0; k < 3; ++k) {
        const double extent = (hi[k] + 1e-5) - (lo[k] - 1e-5);
        hi[k] += 1e-5 + 0.05 * extent;
        lo[k] -= 1e-5 + 0.05 * extent;
    }
    QxBoxTree<const QxCurveSpanItem*> tree(static_cast<float>(lo[0]), static_cast<float>(lo[1]),
                                           static_cast<float>(lo[2]), static_cast<float>(hi[0]),
                                           static_cast<float>(hi[1]), static_cast<float>(hi[2]));
    std::vector<QxCurveSpanItem> items;
    // The tree holds pointers into this vector. Reserving the full count keeps push-backs from
    // moving the items, so the reserve must cover every item added below.
    items.reserve(samples.size() - 1);
    for (std::size_t k = 1; k < samples.size(); ++k) {
        const double v0[3] = {samples[k - 1].x, samples[k - 1].y, samples[k - 1].z};
        const double v1[3] = {samples[k].x, samples[k].y, samples[k].z};
        std::array<double, 6> box{};
        for (int axis = 0; axis < 3; ++axis) {
            const double low = std::min(v0[axis], v1[axis]);
            const double high = std::max(v0[axis], v1[axis]);
            // Widened by its own length: the curve may bulge between samples.
            box[axis] = high + (high - low);
            box[3 + axis] = low - (high - low);
        }
        items.emplace_back((parameters[k - 1] + parameters[k]) / 2.0, &curve);
        tree.insertItem(box, &items.back());
    }
    tree.setSearchEnabled(true);

    QxCurveQueryRecord record{infinity, 0.0};
    double radius = infinity;
    const QxCurveSpanItem* found = nullptr;
    // The parameter is read from the record and not from the item found, which knows only where
    // its walk started.
    tree.findNearest(radius, found, point.x, point.y, point.z, &record, -1.0);
    parameter = record.bestParameter;
    // The record still at infinity means that no measured piece settled.
    return record.bestSquaredDistance != infinity;
}

bool projectPointToCurve(const QxNurbsCurve& curve, double& parameter, Qx3DPoint& curvePoint,
                         const Qx3DPoint& target, double startParameter) {
    const std::vector<double>& knots = curve.getKnotVector();
    const int p = curve.getDegree();
    if (curve.isEmpty() || knots.size() < static_cast<std::size_t>(2 * p + 2)) {
        return false;
    }
    // For degree 3 and 10 knots the range runs from knots[3] to knots[6].
    const double a = knots[p];
    const double b = knots[knots.size() - p - 1];
    if (startParameter < a || startParameter > b) {
        return false;
    }
    double t = startParameter;
    Qx3DPoint c;
    for (int step = 0; step < 20; ++step) {
        Qx3DPoint c1, c2;
        if (!curveDerivatives(curve, t, c, c1, c2)) {
            return false;
        }
        const Qx3DPoint d = c - target;
        const double num = Qx3DPoint::dot(c1, d);
        // Newton looks for the zero of num = c1 . (c - target), half the derivative of the squared
        // distance, and den is the derivative of num.
        const double den = c1.squaredLength() + Qx3DPoint::dot(c2, d);
        const double scale = c1.length() * d.length();
        // Each of these ends the search at the current point: no usable slope, a point on the
        // target or without speed, a right angle, or a negligible step. The order matters, because
        // scale and den are tested before they divide.
        if (std::fabs(den) < 1e-11 || scale < 1e-11 || std::fabs(num) / scale < 1e-11 ||
            std::fabs(num / den) < 1e-11) {
            parameter = t;
            curvePoint = c;
            return true;
        }
        const double next = t - num / den;
        // Closed curves are treated like open ones here: a step across the seam ends at the border
        // instead of wrapping.
        if (next < a || next > b) {
            const double end = next < a ? a : b;
            Qx3DPoint e;
            if (!curve.getPosition3D(end, e)) {
                return false;
            }
            parameter = end;
            curvePoint = e;
            return true;
        }
        t = next;
    }
    parameter = t;
    curvePoint = c;
    return true;
}

// The planar twin of projectPointToCurve, with the same steps and limits; a change to one set of
// stopping rules belongs in the other too.
bool projectPointToBSplineCurve(const QxBSplineCurve& curve, double& parameter,
                                Qx2DVector& curvePoint, const Qx2DVector& target,
                                double startParameter) {
    const int p = curve.getDegree();
    const std::vector<double>& knots = curve.getKnotVector();
    if (p <= 0 || curve.getControlPointCount() == 0 ||
        knots.size() < static_cast<std::size_t>(2 * p + 2)) {
        return false;
    }
    const double a = knots[p];
    const double b = knots[knots.size() - p - 1];
    if (startParameter < a || startParameter > b) {
        return false;
    }
    double t = startParameter;
    Qx2DVector c;
    for (int step = 0; step < 20; ++step) {
        Qx2DVector c1;
        Qx2DVector c2;
        // A degree-1 curve is not asked for a second derivative.
        if (!curve.getPosition2D(t, c) || !curve.getDerivative2D(c1, t, 1) ||
            (p >= 2 && !curve.getDerivative2D(c2, t, 2))) {
            return false;
        }
        const Qx2DVector d = c - target;
        const double num = dot2(c1, d);
        const double den = dot2(c1, c1) + dot2(c2, d);
        const double scale = length2(c1) * length2(d);
        if (std::fabs(den) < 1e-11 || scale < 1e-11 || std::fabs(num) / scale < 1e-11 ||
            std::fabs(num / den) < 1e-11) {
            parameter = t;
            curvePoint = c;
            return true;
        }
        const double next = t - num / den;
        if (next < a || next > b) {
            const double end = next < a ? a : b;
            Qx2DVector e;
            if (!curve.getPosition2D(end, e)) {
                return false;
            }
            parameter = end;
            curvePoint = e;
            return true;
        }
        t = next;
    }
    parameter = t;
    curvePoint = c;
    return true;
}
