/*
 * Joins a chain in two steps shared by the spatial and the planar version: assemble strings the
 * pieces together with a single knot at the start, then finalKnots completes the clamped ends.
 * Before that, each public function checks the chain, raises the lower pieces to the highest
 * degree and collects copies of their knots and points. The result is written by init in the last
 * statement, so the earlier returns leave it as it was.
 */
#include "nurbs/QxCurveJoining.h"

#include "nurbs/QxBSplineCurve.h"
#include "nurbs/QxCurveConversions.h"
#include "nurbs/QxDegreeElevation.h"
#include "nurbs/QxKnotRules.h"
#include "nurbs/QxNurbsCurve.h"

#include <algorithm>
#include <utility>

namespace {

// One piece raised to the chain's degree: its knots and control points.
template <typename Point> struct Piece {
    std::vector<double> knots;
    std::vector<Point> points;
};

// Knots and points of the joined curve (not yet padded at the start) from
// pieces of degree d: every piece's interior and end knots moved to start
// where the previous piece ended, each joint and the end repeated d times;
// the shared joint points taken once.
template <typename Point>
void assemble(const std::vector<Piece<Point>>& pieces, int d, std::vector<double>& k,
              std::vector<Point>& c) {
    // Degree 2 with the knots 0, 0, 0, 1, 1, 1 and 0, 0, 0, 3, 3, 3: k becomes 0, 1, 1, 4, 4, and
    // finalKnots turns it into 0, 0, 0, 1, 1, 4, 4, 4, which is 8 knots for 5 points.
    k.assign(1, pieces.front().knots.front());
    c.assign(1, pieces.front().points.front());
    for (const Piece<Point>& piece : pieces) {
        const std::vector<double>& u = piece.knots;
        const int m = static_cast<int>(u.size()) - 1;
        // Read before the piece adds its knots. Together with the subtraction of u[0] it makes the
        // piece's own start value irrelevant.
        const double base = k.back();
        for (int i = d + 1; i <= m - d; ++i) {
            k.push_back(u[i] - u[0] + base);
        }
        k.insert(k.end(), d - 1, k.back());
        c.insert(c.end(), piece.points.begin() + 1, piece.points.end());
    }
}

// d + 1 knots at each end: normalised to [0, 1], or kept as they are.
std::vector<double> finalKnots(const std::vector<double>& k, int d, bool normalize) {
    std::vector<double> out;
    out.reserve(k.size() + d + 1);
    if (normalize) {
        const double first = k.front();
        // Must be positive: both callers turn away a chain without parameter length before they
        // ask for normalised knots.
        const double length = k.back() - first;
        out.assign(d, 0.0);
        for (double value : k) {
            out.push_back((value - first) / length);
        }
        out.push_back(1.0);
    } else {
        out.assign(d, k.front());
        out.insert(out.end(), k.begin(), k.end());
        out.push_back(k.back());
    }
    return out;
}

} // namespace

bool joinCurves(const std::vector<QxNurbsCurve>& curves, QxNurbsCurve& result, bool normalize) {
    if (curves.empty()) {
        return false;
    }
    int d = 0;
    for (const QxNurbsCurve& curve : curves) {
        if (curve.isEmpty() || curve.isClosed()) {
            return false;
        }
        d = std::max(d, curve.getDegree());
    }
    for (std::size_t i = 1; i < curves.size(); ++i) {
        // The weights count as well: (1, 0, 0, 1) and (2, 0, 0, 2) are one place in space but do
        // not join.
        if (!(curves[i - 1].getControlPoints().back() == curves[i].getControlPoints().front())) {
            return false;
        }
    }
    std::vector<Piece<Qx4DPoint>> pieces;
    pieces.reserve(curves.size());
    for (const QxNurbsCurve& curve : curves) {
        QxNurbsCurve copy(curve);
        if (copy.getDegree() < d && !elevateCurveDegree(copy, d - copy.getDegree())) {
            return false;
        }
        // With 2d + 2 knots the loop in assemble runs at least once. With fewer, the piece would
        // add no knot of its own and its end would fall on the previous joint.
        if (copy.getDegree() != d || copy.getKnotCount() < static_cast<std::size_t>(2 * d + 2)) {
            return false;
        }
        pieces.push_back({copy.getKnotVector(), copy.getControlPoints()});
    }
    std::vector<double> k;
    std::vector<Qx4DPoint> c;
    assemble(pieces, d, k, c);
    // The negated form also catches NaN. Without normalising nothing is divided by the length, so
    // it is not tested.
    if (normalize && !(k.back() > k.front())) {
        return false;
    }
    std::vector<double> knots = finalKnots(k, d, normalize);
    if (!knotCountFits(knots.size(), c.size(), d, false)) {
        return false;
    }
    return result.init(d, std::move(knots), std::move(c), false, false);
}

bool joinPlanarCurves(const std::vector<QxBSplineCurve>& curves, QxBSplineCurve& result) {
    if (curves.empty()) {
        return false;
    }
    int d = 0;
    for (const QxBSplineCurve& curve : curves) {
        if (curve.getDegree() <= 0 || curve.getControlPointCount() == 0 || curve.isClosed()) {
            return false;
        }
        d = std::max(d, curve.getDegree());
    }
    for (std::size_t i = 1; i < curves.size(); ++i) {
        if (!isNearlyEqualVector(curves[i - 1].getControlPoints().back(),
                                 curves[i].getControlPoints().front())) {
            return false;
        }
    }
    std::vector<Piece<Qx3DVector>> pieces;
    pieces.reserve(curves.size());
    for (const QxBSplineCurve& curve : curves) {
        if (curve.getDegree() == d) {
            pieces.push_back({curve.getKnotVector(), curve.getControlPoints()});
            continue;
        }
        // Raised through the spatial form, where the elevation lives.
        QxNurbsCurve spatial;
        QxBSplineCurve raised;
        // Each step needs the one before it, and the chain stops at the first failure. The degree
        // is checked last because assemble applies one d to all the pieces.
        if (!planarCurveToNurbsCurve(curve, spatial) ||
            !elevateCurveDegree(spatial, d - curve.getDegree()) ||
            !nurbsCurveToPlanarCurve(spatial, raised) || raised.getDegree() != d) {
            return false;
        }
        pieces.push_back({raised.getKnotVector(), raised.getControlPoints()});
    }
    for (const Piece<Qx3DVector>& piece : pieces) {
        if (piece.knots.size() < static_cast<std::size_t>(2 * d + 2)) {
            return false;
        }
    }
    std::vector<double> k;
    std::vector<Qx3DVector> c;
    assemble(pieces, d, k, c);
    if (!(k.back() > k.front())) {
        return false;
    }
    std::vector<double> knots = finalKnots(k, d, true);
    if (!knotCountFits(knots.size(), c.size(), d, false)) {
        return false;
    }
    // The planar init takes the points before the knots, the other way round from the spatial one.
    return result.init(d, std::move(c), std::move(knots), false);
}
