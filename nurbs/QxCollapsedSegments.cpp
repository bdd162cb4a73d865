#include "nurbs/QxCollapsedSegments.h"

#include "nurbs/QxNurbsCurve.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace {

constexpr double knotTolerance = 1e-9;

bool isJoint(const std::vector<double>& U, int p, int j) {
    for (int k = 1; k <= p - 1; ++k) {
        if (U[j + k] - U[j] > knotTolerance) {
            return false;
        }
    }
    return true;
}

} // namespace

bool removeCollapsedSegments(QxNurbsCurve& curve) {
    if (curve.isEmpty()) {
        return false;
    }
    const int p = curve.getDegree();
    const bool closed = curve.isClosed();
    const std::vector<double>& U = curve.getKnotVector();
    const std::vector<Qx4DPoint>& P = curve.getControlPoints();
    const int n = static_cast<int>(U.size()) - p - 1;
    // The points must be exactly those the knot vector implies (closed: the
    // periodic layout of count + 2p + 1 knots).
    const int expected = closed ? n - p : n;
    if (expected != static_cast<int>(P.size()) || n <= p) {
        return false;
    }

    // flags[j - first] tells whether knot j is a joint; the entry for knot n
    // is set (open) or repeats the first (closed: the seam wraps around).
    const int first = closed ? p : 1;
    std::vector<char> flags;
    for (int j = first; j < n; ++j) {
        flags.push_back(isJoint(U, p, j) ? 1 : 0);
    }
    flags.push_back(closed ? (flags.empty() ? 0 : flags.front()) : 1);
    auto flagged = [&](int knot) {
        const int index = knot - first;
        return index >= 0 && index < static_cast<int>(flags.size()) && flags[index] != 0;
    };

    // The piece that starts at knot j runs over control points j - 1 ... j + p - 1
    // (taken modulo the count when closed).
    const int count = static_cast<int>(P.size());
    auto point = [&](int i) -> const Qx4DPoint& { return P[static_cast<std::size_t>(i % count)]; };
    double shift = 0.0;
    std::vector<Qx4DPoint> Q;
    std::vector<double> K;
    for (int j = first; j < n;) {
        const int x = j - 1;
        bool collapsed = flagged(j) && flagged(j + p);
        for (int k = 1; k < p && collapsed; ++k) {
            collapsed = point(x + k) == point(x);
        }
        if (collapsed) {
            shift -= U[j + p] - U[j];
            j += p;
        } else {
            Q.push_back(point(x));
            K.push_back(U[j] + shift);
            ++j;
        }
    }
    if (!closed) {
        Q.push_back(P[static_cast<std::size_t>(n - 1)]);
    }
    K.push_back(U[n] + shift);
    if (static_cast<int>(Q.size()) <= p) {
        return false;
    }

    std::vector<double> knots;
    if (!closed) {
        knots.push_back(K.front());
        knots.insert(knots.end(), K.begin(), K.end());
        knots.insert(knots.end(), static_cast<std::size_t>(p), K.back());
        curve.init(p, std::move(knots), std::move(Q), false, false);
        return true;
    }
    // The walk started at point p - 1; knot index p belongs with it again once
    // the list is rotated back by p - 1.
    std::rotate(Q.rbegin(), Q.rbegin() + (p - 1), Q.rend());
    // Periodic: the last p spans of K repeated before it, the first p after.
    const std::size_t spans = K.size() - 1;
    double before = K.front();
    for (std::size_t k = spans - p; k < spans; ++k) {
        before -= K[k + 1] - K[k];
    }
    knots.push_back(before);
    for (std::size_t k = spans - p; k + 1 < spans; ++k) {
        knots.push_back(knots.back() + (K[k + 1] - K[k]));
    }
    knots.insert(knots.end(), K.begin(), K.end());
    for (int k = 0; k < p; ++k) {
        knots.push_back(knots.back() + (K[static_cast<std::size_t>(k) + 1] - K[k]));
    }
    curve.init(p, std::move(knots), std::move(Q), true, false);
    return true;
}
