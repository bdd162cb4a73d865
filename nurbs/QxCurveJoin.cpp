/*
 * Merges two open curves into one knot vector and one control polygon. Copies of both are raised
 * to a common degree and put in running order, reversed where needed, so that the joint lies
 * between the last point of the leading piece and the first point of the trailing one. The
 * trailing knots are then shifted to follow the leading ones, directly at a shared point or after
 * a bridge span.
 */
#include "nurbs/QxCurveJoin.h"

#include "geometry/Qx3DPoint.h"
#include "geometry/Qx4DPoint.h"
#include "nurbs/QxDegreeElevation.h"
#include "nurbs/QxNurbsCurve.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace {

// The parts of a curve the join reads, in running order.
struct JoinPiece {
    std::vector<double> knots;
    std::vector<Qx4DPoint> points;
};

JoinPiece joinPieceOf(const QxNurbsCurve& curve, bool forward) {
    JoinPiece piece{curve.getKnotVector(), curve.getControlPoints()};
    if (!forward) {
        std::reverse(piece.points.begin(), piece.points.end());
        const std::vector<double>& u = curve.getKnotVector();
        const std::size_t m = u.size();
        // Mirroring keeps the knots ascending and restarts them at 0: 2, 2, 5, 9, 9 becomes 0, 0,
        // 4, 7, 7.
        for (std::size_t i = 0; i < m; ++i)
            piece.knots[i] = u[m - 1] - u[m - 1 - i];
    }
    return piece;
}

Qx3DPoint joinCartesian(const Qx4DPoint& p) {
    return Qx3DPoint(p.x / p.w, p.y / p.w, p.z / p.w);
}

Qx4DPoint joinAdd(const Qx4DPoint& a, const Qx4DPoint& b) {
    return Qx4DPoint(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w);
}

// The handle at end E beside its neighbour P: E moved by (w·t, 0), t the
// direction away from P at length h.
Qx4DPoint joinHandle(const Qx4DPoint& end, const Qx4DPoint& beside, double h) {
    Qx3DPoint t = joinCartesian(end) - joinCartesian(beside);
    t.setLength(h);
    return joinAdd(end, Qx4DPoint(end.w * t.x, end.w * t.y, end.w * t.z, 0.0));
}

} // namespace

std::unique_ptr<QxNurbsCurve> joinCurveEnds(const QxNurbsCurve& first, bool firstAtEnd,
                                            const QxNurbsCurve& second, bool secondAtEnd) {
    if (first.isEmpty() || second.isEmpty())
        return nullptr;
    // The bridge puts two handles between its ends, which takes at least degree 3.
    const int d = std::max({3, first.getDegree(), second.getDegree()});
    QxNurbsCurve a(first);
    QxNurbsCurve b(second);
    for (QxNurbsCurve* c : {&a, &b})
        if (c->getDegree() < d && !elevateCurveDegree(*c, d - c->getDegree()))
            return nullptr;

    // The first curve leads when its end was chosen; otherwise the second
    // leads, running towards its chosen end.
    JoinPiece c1;
    JoinPiece c2;
    if (firstAtEnd) {
        c1 = joinPieceOf(a, true);
        c2 = joinPieceOf(b, !secondAtEnd);
    } else {
        c1 = joinPieceOf(b, secondAtEnd);
        c2 = joinPieceOf(a, true);
    }
    if (c1.points.size() < 2 || c2.points.size() < 2 ||
        c2.knots.size() <= static_cast<std::size_t>(d))
        return nullptr;

    std::vector<Qx4DPoint> points = c1.points;
    std::vector<double> knots(c1.knots.begin(), c1.knots.end() - 1);
    const double lastKept = knots.back();
    // Both refer to the pieces and not to `points`, so they stay valid while `points` grows.
    const Qx4DPoint& e1 = c1.points.back();
    const Qx4DPoint& e2 = c2.points.front();
    if (e1 == e2) {
        // The shared control point once; the joint keeps multiplicity d.
        points.insert(points.end(), c2.points.begin() + 1, c2.points.end());
        // Two cubics on 0, 0, 0, 0, 1, 1, 1, 1: seven knots are kept, the shift is 1 and four 2s
        // follow, 11 knots for 7 points.
        const double shift = lastKept - c2.knots[static_cast<std::size_t>(d)];
        for (std::size_t i = static_cast<std::size_t>(d) + 1; i < c2.knots.size(); ++i)
            knots.push_back(c2.knots[i] + shift);
    } else {
        const double h = (joinCartesian(e2) - joinCartesian(e1)).length() / 2.0;
        const Qx4DPoint t1 = joinHandle(e1, c1.points[c1.points.size() - 2], h);
        const Qx4DPoint t2 = joinHandle(e2, c2.points[1], h);
        points.push_back(t1);
        // With its ends the bridge has d + 1 points. Degree 3 adds none here; degree 5 adds two,
        // at f = 1/3 and 2/3.
        for (int k = 1; k <= d - 3; ++k) {
            const double f = static_cast<double>(k) / (d - 2);
            points.push_back(Qx4DPoint(t1.x + (t2.x - t1.x) * f, t1.y + (t2.y - t1.y) * f,
                                       t1.z + (t2.z - t1.z) * f, t1.w + (t2.w - t1.w) * f));
        }
        points.push_back(t2);
        points.insert(points.end(), c2.points.begin(), c2.points.end());
        // The second piece starts one unit after the joint and drops its first knot: the same two
        // cubics give 0 four times, 1 and 2 three times each and 3 four times, 14 knots for 10
        // points.
        const double shift = lastKept + 1.0 - c2.knots[1];
        for (std::size_t i = 1; i < c2.knots.size(); ++i)
            knots.push_back(c2.knots[i] + shift);
    }
    auto joined = std::make_unique<QxNurbsCurve>(std::move(knots), d, std::move(points), false,
                                                 true, 0.1);
    if (joined->isEmpty())
        return nullptr;
    return joined;
}
