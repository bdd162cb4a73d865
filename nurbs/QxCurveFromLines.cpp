/*
 * Builds curves from single segments, arcs and vertex lists. A chain of segments is first reduced
 * to its vertices and a closed flag; curveFromStrand then picks a method, and two of the methods
 * lengthen short strands so that a cubic has enough points. The control-point and exact methods
 * lay out control points and knots here, with n + 4 knots for n control points when open and n + 7
 * when closed. The other two hand the vertices to the interpolation or the fit. Failure comes back
 * as a null pointer, so callers have to test the result.
 */
#include "nurbs/QxCurveFromLines.h"

#include "geometry/Qx4DPoint.h"
#include "geometry/QxArc.h"
#include "nurbs/QxArcCurve.h"
#include "nurbs/QxCurveFitting.h"
#include "nurbs/QxCurveInterpolation.h"
#include "nurbs/QxNurbsCurve.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace {

// New curves get knot spans of at least this (shorter ones are stretched).
constexpr double minimumKnotSpan = 0.1;

Qx4DPoint strandWeighted(const Qx3DPoint& p) {
    return Qx4DPoint(p.x, p.y, p.z, 1.0);
}

std::vector<Qx4DPoint> strandWeightedPoints(const std::vector<Qx3DPoint>& points) {
    std::vector<Qx4DPoint> out;
    out.reserve(points.size());
    for (const Qx3DPoint& p : points)
        out.push_back(strandWeighted(p));
    return out;
}

Qx3DPoint strandBlend(const Qx3DPoint& a, double wa, const Qx3DPoint& b, double wb) {
    return a * wa + b * wb;
}

// Short sequences lengthened for a cubic: a closed pair gets its midpoint,
// an open pair its two third points, an open triple the points a third of
// the way from its middle vertex towards its ends (method 0 only).
std::vector<Qx3DPoint> lengthenedStrand(const QxStrandPoints& strand, bool triples) {
    const std::vector<Qx3DPoint>& p = strand.points;
    if (p.size() == 2) {
        // The midpoint raises a closed pair to three points, the least that both the closed layout
        // below and the closed interpolation accept.
        if (strand.closed)
            return {p[0], strandBlend(p[0], 0.5, p[1], 0.5), p[1]};
        return {p[0], strandBlend(p[0], 2.0 / 3.0, p[1], 1.0 / 3.0),
                strandBlend(p[0], 1.0 / 3.0, p[1], 2.0 / 3.0), p[1]};
    }
    // These are the control points of the quadratic Bezier over the three vertices, raised to
    // degree 3: (0,0), (3,3), (6,0) become (0,0), (2,2), (4,2), (6,0). The middle vertex itself is
    // dropped, so a caller whose curve must pass through it sets triples to false.
    if (triples && p.size() == 3 && !strand.closed)
        return {p[0], strandBlend(p[0], 1.0 / 3.0, p[1], 2.0 / 3.0),
                strandBlend(p[1], 2.0 / 3.0, p[2], 1.0 / 3.0), p[2]};
    return p;
}

double strandDistance(const Qx3DPoint& a, const Qx3DPoint& b) {
    return (a - b).length();
}

} // namespace

QxStrandPoints strandPointSequence(const std::vector<Qx3DSegment>& segments) {
    QxStrandPoints strand;
    if (segments.empty())
        return strand;
    Qx3DPoint last;
    if (segments.size() == 1) {
        strand.points.push_back(segments[0].getStart());
        last = segments[0].getEnd();
    } else if (segments[0].getEnd() == segments[1].getStart()) {
        for (const Qx3DSegment& s : segments)
            strand.points.push_back(s.getStart());
        last = segments.back().getEnd();
    } else {
        // Here the segments run against the list order, so the walk goes from the last one to the
        // first: a segment from 1 to 0 followed by one from 2 to 1 yields 2, 1 and then the end 0.
        for (auto it = segments.rbegin(); it != segments.rend(); ++it)
            strand.points.push_back(it->getStart());
        last = segments.front().getEnd();
    }
    // A single segment whose ends meet gives one point with closed set, which curveFromStrand then
    // turns away.
    strand.closed = last == strand.points.front();
    if (!strand.closed)
        strand.points.push_back(last);
    return strand;
}

std::unique_ptr<QxNurbsCurve> curveFromSegment(const Qx3DPoint& start, const Qx3DPoint& end) {
    // Evenly spaced control points make the position linear in the parameter: 0.25 lies a quarter
    // of the way from start to end.
    std::vector<Qx4DPoint> points{strandWeighted(start),
                                  strandWeighted(strandBlend(start, 2.0 / 3.0, end, 1.0 / 3.0)),
                                  strandWeighted(strandBlend(start, 1.0 / 3.0, end, 2.0 / 3.0)),
                                  strandWeighted(end)};
    return std::make_unique<QxNurbsCurve>(std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1}, 3,
                                          std::move(points), false);
}

std::unique_ptr<QxNurbsCurve> curveFromArc(const QxArc& arc) {
    auto curve = std::make_unique<QxNurbsCurve>();
    if (!makeArcCurve(arc.getStartVector(), *curve, arc.getCentre(), arc.getNormal(),
                      arc.getAngle()))
        return nullptr;
    return curve;
}

std::unique_ptr<QxNurbsCurve> controlPointStrandCurve(const QxStrandPoints& strand) {
    const std::vector<Qx3DPoint> p = lengthenedStrand(strand, true);
    const int n = static_cast<int>(p.size());
    // Open pairs and triples have four points by now, so an open strand stops here when it is
    // empty or a lone point.
    if (n < 3 || (!strand.closed && n < 4))
        return nullptr;

    // Uniform knots first, so that the spans can be measured on a curve.
    std::vector<double> uniform;
    if (strand.closed) {
        // A closed cubic takes n + 7 knots for n control points; n = 4 gives 0, 0.1, 0.2 and so on
        // up to 1.
        for (int i = 0; i <= n + 6; ++i)
            uniform.push_back(static_cast<double>(i) / (n + 6));
    } else {
        uniform.assign(3, 0.0);
        // For n = 5 this adds 0, 0.5, 1, and with the triples around it the knots are
        // 0,0,0,0,0.5,1,1,1,1.
        for (int i = 0; i <= n - 3; ++i)
            uniform.push_back(static_cast<double>(i) / (n - 3));
        uniform.insert(uniform.end(), 3, 1.0);
    }
    auto curve = std::make_unique<QxNurbsCurve>(uniform, 3, strandWeightedPoints(p), strand.closed,
                                                true, minimumKnotSpan);
    // A constructor cannot return false, so a rejected curve is recognised by being empty.
    if (curve->isEmpty())
        return nullptr;

    std::vector<double> knots;
    if (strand.closed) {
        // Chord lengths between consecutive vertices, cyclically:
        // E_k = |P_(k+2) - P_(k+1)|.
        std::vector<double> e(static_cast<std::size_t>(n));
        for (int k = 0; k < n; ++k)
            e[static_cast<std::size_t>(k)] =
                strandDistance(p[static_cast<std::size_t>((k + 2) % n)],
                               p[static_cast<std::size_t>((k + 1) % n)]);
        std::vector<double> lengths;
        // Knot span 3 + k is shaped by P_k to P_(k+3), taken cyclically, and gets the length of
        // the middle one of their three edges. Three lengths from the end of the cycle go in front
        // and three from its start behind, which makes n + 6 spans. A unit square gives the knots
        // 0, 1, 2 and so on up to 10.
        for (int k = n - 3; k < n; ++k)
            lengths.push_back(e[static_cast<std::size_t>(k)]);
        lengths.insert(lengths.end(), e.begin(), e.end());
        for (int k = 0; k < 3; ++k)
            lengths.push_back(e[static_cast<std::size_t>(k)]);
        double sum = 0.0;
        knots.push_back(sum);
        for (const double l : lengths)
            knots.push_back(sum += l);
    } else {
        // The lengths of the curve's spans, measured between its points at
        // the span boundaries (the knots 3 … n of the possibly stretched curve).
        const std::vector<double>& u = curve->getKnotVector();
        knots.assign(4, 0.0);
        double sum = 0.0;
        Qx3DPoint previous;
        curve->getPosition3D(u[3], previous);
        for (int i = 4; i <= n; ++i) {
            Qx3DPoint point;
            curve->getPosition3D(u[static_cast<std::size_t>(i)], point);
            sum += strandDistance(point, previous);
            knots.push_back(sum);
            previous = point;
        }
        // The last sum is already in once, so three more copies clamp the end: spans measured as 2
        // and 3 give 0,0,0,0,2,5,5,5,5.
        knots.insert(knots.end(), 3, sum);
    }
    // The uniform curve has served its purpose; the same control points now get the measured
    // knots.
    if (!curve->init(3, std::move(knots), strandWeightedPoints(p), strand.closed, false))
        return nullptr;
    return curve;
}

std::unique_ptr<QxNurbsCurve> exactStrandCurve(const QxStrandPoints& strand) {
    const std::vector<Qx3DPoint>& p = strand.points;
    const std::size_t n = p.size();
    if (n < 2)
        return nullptr;
    std::vector<Qx4DPoint> points;
    std::vector<double> knots;
    // One Bezier span per edge AB: (2A + B)/3, (A + 2B)/3, B.
    const auto addEdge = [&points](const Qx3DPoint& a, const Qx3DPoint& b) {
        points.push_back(strandWeighted(strandBlend(a, 2.0 / 3.0, b, 1.0 / 3.0)));
        points.push_back(strandWeighted(strandBlend(a, 1.0 / 3.0, b, 2.0 / 3.0)));
        points.push_back(strandWeighted(b));
    };
    if (strand.closed) {
        // The closing edge comes first because the curve wraps onto control points 0, 1 and 2
        // after the last vertex. Those three then carry it from p[n - 1] back to p[0].
        addEdge(p[n - 1], p[0]);
        for (std::size_t i = 1; i < n; ++i)
            addEdge(p[i - 1], p[i]);
        const double closing = strandDistance(p[0], p[n - 1]);
        // The parameter range begins at the fourth knot, which lies at p[0]. A unit square gives
        // 0, 1, 2, 3, 4 and 5 three times each and a single 6, so 19 knots for 12 control points.
        knots.assign(3, 0.0);
        double sum = closing;
        knots.insert(knots.end(), 3, sum);
        for (std::size_t i = 1; i < n; ++i) {
            sum += strandDistance(p[i], p[i - 1]);
            knots.insert(knots.end(), 3, sum);
        }
        sum += closing;
        knots.insert(knots.end(), 3, sum);
        knots.push_back(sum + closing);
    } else {
        points.push_back(strandWeighted(p[0]));
        for (std::size_t i = 1; i < n; ++i)
            addEdge(p[i - 1], p[i]);
        knots.assign(4, 0.0);
        double sum = 0.0;
        // A triple knot lets the curve turn a corner at the vertex, and a span as long as its edge
        // keeps the speed the same on each edge. Edges of 3 and 4 give 0,0,0,0,3,3,3,7,7,7,7.
        for (std::size_t i = 1; i < n; ++i) {
            sum += strandDistance(p[i], p[i - 1]);
            knots.insert(knots.end(), 3, sum);
        }
        knots.push_back(sum);
    }
    auto curve = std::make_unique<QxNurbsCurve>(std::move(knots), 3, std::move(points),
                                                strand.closed, true, minimumKnotSpan);
    if (curve->isEmpty())
        return nullptr;
    return curve;
}

std::unique_ptr<QxNurbsCurve> curveFromStrand(QxStrandCurveMethod method,
                                              const QxStrandPoints& strand, double tolerance) {
    if (strand.points.size() < 2)
        return nullptr;
    switch (method) {
    case QxStrandCurveMethod::controlPoints:
        return controlPointStrandCurve(strand);
    case QxStrandCurveMethod::throughVertices: {
        auto curve = std::make_unique<QxNurbsCurve>();
        // A failed interpolation leaves no curve: an empty figure would
        // enter the document otherwise.
        if (!interpolatePointsWithCurve(lengthenedStrand(strand, false), *curve, strand.closed) ||
            curve->isEmpty())
            return nullptr;
        return curve;
    }
    case QxStrandCurveMethod::exact:
        return exactStrandCurve(strand);
    case QxStrandCurveMethod::withinTolerance: {
        auto curve = std::make_unique<QxNurbsCurve>();
        // The fit gets the vertices without lengthening: it makes a straight degree-1 curve of an
        // open pair itself and refuses a closed one.
        if (!fitCurveToPoints(*curve, strand.points, strand.closed, tolerance) || curve->isEmpty())
            return nullptr;
        return curve;
    }
    }
    // Reached for a method value that matches no enumerator, which a cast from int can produce.
    return nullptr;
}
