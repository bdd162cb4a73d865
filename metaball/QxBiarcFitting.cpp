/*
 * Samples a NURBS curve along its knot spans and replaces each stretch between neighbouring
 * samples with two arcs. fitBiarcs gathers points and unit tangents, then sets up one
 * QxBiarcResidual per interval and lets the least-squares solver adjust its single unknown, alpha.
 * For a trial alpha, evaluate builds the arcs with makeArcs and measures them with
 * biarcArcDistance. Intervals without a finite solution get a straight pair, so the result still
 * holds two arcs per interval.
 */
#include "metaball/QxBiarcFitting.h"

#include "geometry/Qx3DSegment.h"
#include "geometry/QxGeometricQueries.h"
#include "geometry/QxParallelFor.h"
#include "nurbs/QxNurbsCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int minParallelIntervals = 64;

// Bounds 1 - cos of the angle between two unit vectors, so it admits about 0.0014 radians.
constexpr double parallelTolerance = 1e-6;
constexpr double shortestSpan = 1e-6;

bool isFinitePoint(const Qx3DPoint& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

bool isFiniteArc(const QxBiarcArc& a) {
    return isFinitePoint(a.start) && isFinitePoint(a.control) && isFinitePoint(a.end);
}

// A straight pair from p0 to p1 split at the midpoint, for intervals whose
// tangents give no biarc (a vanishing derivative, for instance).
void straightPair(const Qx3DPoint& p0, const Qx3DPoint& p1, QxBiarcArc& first, QxBiarcArc& second) {
    const Qx3DPoint quarter = (p1 - p0) * 0.25;
    const Qx3DPoint middle = p0 + quarter * 2.0;
    first = {p0, p0 + quarter, middle};
    second = {middle, middle + quarter, p1};
}

} // namespace

bool isStraightBiarcArc(const QxBiarcArc& arc) {
    const Qx3DPoint chord = (arc.end - arc.start).normalized();
    const Qx3DPoint toControl = (arc.control - arc.start).normalized();
    return std::fabs(Qx3DPoint::dot(chord, toControl) - 1.0) < parallelTolerance;
}

double biarcArcDistance(const QxBiarcArc& arc, const Qx3DPoint& q) {
    const Qx3DPoint& s = arc.start;
    const Qx3DPoint& e = arc.end;
    const auto nearerEnd = [&] { return std::min((q - s).length(), (q - e).length()); };
    if (isStraightBiarcArc(arc)) {
        const Qx3DSegment segment(s, e);
        double distance = 0.0;
        if (isPointOnSegment(segment, q) && pointToLineDistance(segment, distance, q))
            return distance;
        return nearerEnd();
    }
    // The centre is where the in-plane normals to the two end tangents cross. Start (1,0,0),
    // control (1,1,0) and end (0,1,0) give n = (0,0,1), the centre at the origin and r = 1.
    const Qx3DPoint a = arc.control - s;
    const Qx3DPoint b = e - arc.control;
    const Qx3DPoint n = Qx3DPoint::cross(a, b).normalized();
    const Qx3DPoint toCentreS = Qx3DPoint::cross(n, a);
    const Qx3DPoint toCentreE = Qx3DPoint::cross(n, b);
    double tS = 0.0;
    double tE = 0.0;
    if (!closestParametersOfLines(Qx3DSegment(s, s + toCentreS), Qx3DSegment(e, e + toCentreE), tS,
                                  tE))
        return nearerEnd();
    const Qx3DPoint centre = s + toCentreS * tS;
    const double r = (s - centre).length();
    const Qx3DPoint v = centre - q;
    // Splits the offset into the height h off the arc's plane and the part w within it. For that
    // unit circle, q = (4,0,4) gives |h| = 4, radial = 3 and distance 5.
    const double h = Qx3DPoint::dot(v, n);
    const Qx3DPoint w = v - n * h;
    const double radial = w.length() - r;
    return std::sqrt(h * h + radial * radial);
}

QxBiarcResidual::QxBiarcResidual(const Qx3DPoint& start, const Qx3DPoint& startTangent,
                                 const Qx3DPoint& end, const Qx3DPoint& endTangent,
                                 const std::array<Qx3DPoint, 4>& interior)
    : p0(start), t0(startTangent), p1(end), t1(endTangent), samples(interior) {
    const Qx3DPoint d = p0 - p1;
    c = d.squaredLength() * 0.5;
    dT0 = Qx3DPoint::dot(d, t0);
    dT1 = Qx3DPoint::dot(d, t1);
    t0t1 = Qx3DPoint::dot(t0, t1);
    // The alpha at which beta becomes zero; betaLimit is the reverse. A start tangent at right
    // angles to the chord makes dT0 zero and this limit non-finite, which fitBiarcs tests before
    // solving.
    alphaLimit = -c / dT0;
    betaLimit = -c / dT1;
}

// Solves |q2 - q1| = alpha + beta, which squares to c + alpha * dT0 + beta * dT1 + alpha * beta *
// (t0t1 - 1) = 0. P0 = (1,0), T0 = (0,1), P1 = (0,1), T1 = (-1,0) give c = 1 and dT0 = dT1 = -1,
// so alpha = 0.5 yields beta = 1/3.
double QxBiarcResidual::betaOf(double alpha) const {
    return -(c + alpha * dT0) / (alpha * (t0t1 - 1.0) + dT1);
}

double QxBiarcResidual::alphaOf(double beta) const {
    return -(c + beta * dT1) / (beta * (t0t1 - 1.0) + dT0);
}

void QxBiarcResidual::makeArcs(double alpha, QxBiarcArc& first, QxBiarcArc& second) const {
    double beta = betaOf(alpha);
    if (alphaLimit > 0.0 && betaLimit > 0.0) {
        if (alpha < 0.01 * alphaLimit) {
            alpha = 0.01 * alphaLimit;
            beta = betaOf(alpha);
        } else if (beta < 0.01 * betaLimit) {
            // Reached when alpha is close to its limit: in the betaOf example alpha = 1 gives beta
            // = 0, which is raised to 0.01 and pulls alpha back to about 0.98.
            beta = 0.01 * betaLimit;
            alpha = alphaOf(beta);
        }
    }
    const Qx3DPoint q1 = p0 + t0 * alpha;
    const Qx3DPoint q2 = p1 - t1 * beta;
    // Placing the joint alpha away from q1 leaves beta to q2, so each arc has two tangents of
    // equal length, as a circle requires.
    const Qx3DPoint joint = q1 + (q2 - q1).normalized() * (q1 - p0).length();
    first = {p0, q1, joint};
    second = {joint, q2, p1};
}

void QxBiarcResidual::evaluate(std::vector<double>& out, const std::vector<double>& in) const {
    QxBiarcArc first;
    QxBiarcArc second;
    makeArcs(in[0], first, second);
    for (std::size_t m = 0; m < samples.size(); ++m)
        out[m] =
            std::min(biarcArcDistance(first, samples[m]), biarcArcDistance(second, samples[m]));
}

std::vector<QxBiarcArc> fitBiarcs(const QxNurbsCurve& curve) {
    std::vector<QxBiarcArc> arcs;
    if (curve.isEmpty())
        return arcs;
    const std::vector<double>& k = curve.getKnotVector();
    const int p = curve.getDegree();
    const int m = static_cast<int>(k.size());
    std::vector<double> parameters;
    // Covers the curve's domain only. A cubic with knots 0,0,0,0,1,1,1,1 visits b = 3 alone and
    // yields 0, 0.25, 0.5 and 0.75; the final 1 is added after the loop.
    for (int b = p; b <= m - p - 2; ++b) {
        const double span = k[b + 1] - k[b];
        if (span < shortestSpan)
            continue;
        for (int j = 0; j <= p; ++j)
            parameters.push_back(k[b] + j * span / (p + 1));
    }
    if (parameters.empty())
        return arcs;
    parameters.push_back(k[m - p - 1]);

    // Samples whose evaluation fails are left out.
    std::vector<double> t;
    std::vector<Qx3DPoint> points;
    std::vector<Qx3DPoint> tangents;
    for (double u : parameters) {
        Qx3DPoint position;
        Qx3DPoint derivative;
        if (!curve.getPosition3D(u, position) || !curve.getDerivative3D(derivative, u, 1))
            continue;
        // The three lists grow together so that one index addresses the same sample in each; a
        // dropped sample merges its two intervals into one.
        t.push_back(u);
        points.push_back(position);
        tangents.push_back(derivative.normalized());
    }
    const int intervals = static_cast<int>(points.size()) - 1;
    if (intervals < 1)
        return arcs;
    // Sized before the loop because the parallel bodies write straight into their own slots, 2i
    // and 2i + 1.
    arcs.resize(2 * static_cast<std::size_t>(intervals));

    // One interval is a few microseconds of work: a short curve is fitted
    // faster than a thread team can be woken.
    QxParallelFor::each(intervals, intervals >= minParallelIntervals, [&](int i) {
        std::array<Qx3DPoint, 4> interior;
        for (int s = 0; s < 4; ++s) {
            const double u = t[i] + (s + 1) * 0.2 * (t[i + 1] - t[i]);
            if (!curve.getPosition3D(u, interior[s]))
                interior[s] = points[i] + (points[i + 1] - points[i]) * ((s + 1) * 0.2);
        }
        const QxBiarcResidual residual(points[i], tangents[i], points[i + 1], tangents[i + 1],
                                       interior);
        double alpha = 0.5 * residual.alphaMax();
        QxBiarcArc& first = arcs[2 * static_cast<std::size_t>(i)];
        QxBiarcArc& second = arcs[2 * static_cast<std::size_t>(i) + 1];
        if (std::isfinite(alpha)) {
            solveLeastSquares1D(alpha, residual);
            residual.makeArcs(alpha, first, second);
        }
        // Alpha is tested again because the solver may have changed it.
        if (!std::isfinite(alpha) || !isFiniteArc(first) || !isFiniteArc(second))
            straightPair(points[i], points[i + 1], first, second);
    });
    return arcs;
}
