/*
 * Measures the control polygon between joint knots and spreads the target interval over the pieces
 * in proportion to those lengths, keeping the relative spacing of the knots inside each piece. One
 * template does the knot arithmetic; the two public functions supply the leg length for their
 * point type and re-initialise the curve only when the template returns knots. An empty vector
 * stands for refusal.
 */
#include "nurbs/QxReparameterisation.h"

#include "nurbs/QxBSplineCurve.h"
#include "nurbs/QxNurbsCurve.h"

#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace {

constexpr double knotTolerance = 1e-9;

// The new knots, or an empty vector when the curve cannot be
// reparameterised. distance(i) is the length of polygon leg i - 1 ... i.
template <typename Distance>
std::vector<double> polygonLengthKnots(const std::vector<double>& U, int p, std::size_t pointCount,
                                       double a, double b, Distance&& distance) {
    const int count = static_cast<int>(U.size());
    if (p <= 0 || count < 2 || pointCount == 0 || !std::isfinite(a) || !std::isfinite(b)) {
        return {};
    }
    // Joints: knot indices where a run of multiplicity >= p starts.
    std::vector<int> joints{1};
    // Compares each knot with the p - 1 after it and jumps p ahead on a match, so a run of p knots
    // gives one joint. For p = 2 and U = {0,0,0,1,1,2,2,2} the joints are 1, 3 and 5.
    for (int l = p + 1; l < count - p;) {
        bool joint = true;
        for (int i = 1; i <= p - 1 && joint; ++i) {
            joint = l + i < count && std::fabs(U[l + i] - U[l]) < knotTolerance;
        }
        if (joint) {
            joints.push_back(l);
            l += p;
        } else {
            ++l;
        }
    }
    // The last leg measured is joints.back() - 1 and reads the point of that index, so this bound
    // keeps distance inside the control points.
    if (static_cast<std::size_t>(joints.back()) > pointCount) {
        return {};
    }
    std::vector<double> lengths;
    double total = 0.0;
    for (std::size_t k = 1; k < joints.size(); ++k) {
        double length = 0.0;
        for (int i = joints[k - 1]; i < joints[k]; ++i) {
            length += distance(i);
        }
        lengths.push_back(length);
        total += length;
    }
    // A polygon of zero length gives no proportions to follow.
    if (!(total > 0.0) || !std::isfinite(total)) {
        return {};
    }
    std::vector<double> cumulative{0.0};
    for (std::size_t k = 1; k < joints.size(); ++k) {
        const double c = cumulative.back();
        const double e = U[joints[k - 1]];
        const double s = U[joints[k]] - e;
        // cumulative[i] belongs to knot i + 1, since the list starts at knot 1. In the example
        // above, piece lengths 3 and 1 give {0, 0, 3, 3, 4}.
        for (int i = joints[k - 1] + 1; i <= joints[k]; ++i) {
            // A piece without parameter length: its polygon is reached at its end.
            const double share = s > 0.0 ? (U[i] - e) / s : (i == joints[k] ? 1.0 : 0.0);
            cumulative.push_back(c + lengths[k - 1] * share);
        }
    }
    const double f = (b - a) / total;
    std::vector<double> knots(static_cast<std::size_t>(p) + 1, a);
    // Only interior knots come from the list; both ends are p + 1 exact copies of a and b, free of
    // rounding. For [0, 1] the example ends as {0,0,0,0.75,0.75,1,1,1}.
    for (std::size_t i = static_cast<std::size_t>(p); i + 1 < cumulative.size(); ++i) {
        knots.push_back(a + f * cumulative[i]);
    }
    knots.insert(knots.end(), static_cast<std::size_t>(p) + 1, b);
    return knots;
}

} // namespace

bool reparameterizeBSplineByPolygonLength(QxBSplineCurve& curve, double a, double b) {
    if (curve.isClosed()) {
        return false;
    }
    const std::vector<Qx3DVector>& P = curve.getControlPoints();
    // A zero h.z in a measured leg gives an infinite or NaN length, which the check on total
    // refuses.
    auto point = [&](int i) {
        const Qx3DVector& h = P[static_cast<std::size_t>(i)];
        return Qx2DVector(h.x / h.z, h.y / h.z);
    };
    std::vector<double> knots =
        polygonLengthKnots(curve.getKnotVector(), curve.getDegree(), P.size(), a, b, [&](int i) {
            const Qx2DVector d = point(i) - point(i - 1);
            return std::hypot(d.x, d.y);
        });
    if (knots.empty()) {
        return false;
    }
    curve.init(curve.getDegree(), P, std::move(knots), false);
    return true;
}

bool reparameterizeCurveByPolygonLength(QxNurbsCurve& curve, double a, double b) {
    if (curve.isClosed() || curve.isEmpty()) {
        return false;
    }
    const std::vector<Qx4DPoint>& P = curve.getControlPoints();
    std::vector<double> knots =
        polygonLengthKnots(curve.getKnotVector(), curve.getDegree(), P.size(), a, b, [&](int i) {
            return (P[static_cast<std::size_t>(i)].to3DPoint() -
                    P[static_cast<std::size_t>(i - 1)].to3DPoint())
                .length();
        });
    if (knots.empty()) {
        return false;
    }
    curve.init(curve.getDegree(), std::move(knots), P, false, false);
    return true;
}
