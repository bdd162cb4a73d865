/*
 * Cuts closed or open NURBS curves and surfaces into open pieces at chosen knots, and turns a
 * closed curve into an open clamped one in place. Cutting works on a copy: the requested knot
 * indices are filtered, each cut knot is raised to multiplicity p, the cuts are located in the
 * refined knot vector, and a layout of knots and control-point indices is built per piece. Curves
 * and surfaces share these steps through two small adapters and differ only in how they gather
 * points. Indices refer to the original knot vector throughout, so it has to stay unmodified until
 * the cuts are located.
 */
#include "nurbs/QxCurveCutting.h"

#include "nurbs/QxKnotInsertion.h"
#include "nurbs/QxKnotInsertionDetail.h"
#include "nurbs/QxKnotRules.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"
#include "nurbs/QxSeamShift.h"

#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace {

// Absolute distance in parameter units. It keeps cuts off the ends of an open range and absorbs
// rounding when a knot value is searched for again after refinement.
constexpr double curveCuttingKnotTolerance = 1e-9;
constexpr double pieceMinimumSpan = 0.1;

// One cut in the refined object: the first knot of the cut knot's run and the
// control point through which the object passes there.
struct Cut {
    int a;
    // Equal to a - 1. With p equal knots from a onwards, this is the single point that determines
    // the position there.
    int b;
};

// The indices that name a knot at which the object can be cut: inside the
// knot vector, and for an open object strictly inside its parameter range
// (a cut at an end would leave a piece without points).
std::vector<int> usableIndices(std::span<const int> indices, const std::vector<double>& K, int p,
                               bool closed) {
    const int m = static_cast<int>(K.size());
    std::vector<int> out;
    // Order and repeats pass through unchanged. The later steps treat the first index specially
    // and search forward, so the caller's indices have to ascend.
    for (int index : indices) {
        if (index < 0 || index >= m) {
            continue;
        }
        if (!closed &&
            (K[index] <= K[p] + curveCuttingKnotTolerance || K[index] >= K[m - p - 1] - curveCuttingKnotTolerance)) {
            continue;
        }
        out.push_back(index);
    }
    return out;
}

// Refines a copy so that every cut knot has multiplicity p. The operations
// of the object type are passed in: multiplicity(value), insert(value, times),
// shift(backward) and knots().
template <typename Ops>
double refineForCuts(const std::vector<int>& indices, const std::vector<double>& K, int p,
                     bool closed, Ops& ops) {
    // Displacement between parameters in K and in the refined copy; it stays 0 unless the seam is
    // moved.
    double offset = 0.0;
    const double base = ops.knots().front();
    // Only the first index is tested for the seam knot, and front() needs a non-empty list.
    bool seam = closed && indices.front() == p;
    for (int index : indices) {
        // Reading the value from the original K keeps the index valid although earlier insertions
        // have lengthened the copy's knot vector.
        const double u = K[index] + offset;
        if (seam) {
            seam = false;
            // The seam is moved back by one knot so that the former start knot lies inside the
            // range, at p + 1, while copies of it are inserted. Afterwards the seam returns to it.
            ops.shift(true);
            const double start = ops.knots()[static_cast<std::size_t>(p) + 1];
            const int s = ops.multiplicity(start);
            if (p - s > 0) {
                ops.insert(start, p - s);
            }
            ops.shift(false);
            // The change of the first knot is taken as the shift of the whole copy and added to
            // each value looked up from here on.
            offset = ops.knots().front() - base;
            continue;
        }
        const int s = ops.multiplicity(u);
        if (s < p) {
            ops.insert(u, p - s);
        }
    }
    return offset;
}

// Finds each cut again by value, in one forward pass that takes the indices in turn. They must
// therefore name distinct, ascending knots. For p = 3 and a run at 4, 5, 6 the cut is {4, 3} and
// the search goes on at 7.
std::vector<Cut> locateCuts(const std::vector<int>& indices, const std::vector<double>& K,
                            const std::vector<double>& refined, int p, double offset) {
    std::vector<Cut> cuts;
    const int mr = static_cast<int>(refined.size());
    std::size_t next = 0;
    int i = p;
    while (i < mr - p && next < indices.size()) {
        const double u = K[indices[next]] + offset;
        if (std::fabs(refined[i] - u) < curveCuttingKnotTolerance) {
            int j = i;
            // At the start of the range, equal knots may precede index p, so the beginning of the
            // run is sought backwards.
            if (i == p) {
                while (j > 0 && std::fabs(refined[j - 1] - u) < curveCuttingKnotTolerance) {
                    --j;
                }
            }
            cuts.push_back({j, j - 1});
            ++next;
            i = i == p ? p + 1 : i + p;
        } else {
            ++i;
        }
    }
    return cuts;
}

// A piece's clamped knot vector: p zeros, the given values and the last of
// them p more times.
std::vector<double> clampedPieceKnots(const std::vector<double>& inner, int p) {
    // The inner values start at 0, so the first knot ends up p + 1 times, as does the last. For p
    // = 2, {0, 1} becomes 0,0,0,1,1,1. The list must not be empty.
    std::vector<double> knots(static_cast<std::size_t>(p), 0.0);
    knots.insert(knots.end(), inner.begin(), inner.end());
    knots.insert(knots.end(), static_cast<std::size_t>(p), inner.back());
    return knots;
}

// Knot vector and control-point indices of every piece, in order. Each
// piece's parameter starts at 0 at the knot where it begins.
struct PieceLayout {
    std::vector<double> knots;
    std::vector<int> points; // indices into the refined object's points
};

// Needs at least one cut. An open object with k cuts gives up to k + 1 pieces, a closed one up to
// k, the last of them running across the seam.
std::vector<PieceLayout> layoutPieces(const std::vector<Cut>& cuts, const std::vector<double>& R,
                                      int pointCount, int p, bool closed) {
    std::vector<PieceLayout> pieces;
    const int mr = static_cast<int>(R.size());
    auto add = [&](std::vector<double> inner, std::vector<int> points) {
        // A piece needs p + 1 points; fewer would be no curve.
        if (inner.empty() || static_cast<int>(points.size()) < p + 1) {
            return;
        }
        PieceLayout piece{clampedPieceKnots(inner, p), std::move(points)};
        // A layout is kept only if it has exactly points + p + 1 knots.
        if (piece.knots.size() == piece.points.size() + static_cast<std::size_t>(p) + 1) {
            pieces.push_back(std::move(piece));
        }
    };
    auto range = [&](int from, int to) {
        std::vector<int> points;
        for (int k = from; k <= to; ++k) {
            // The double modulo also maps negative indices: b = -1, from a run starting at knot 0,
            // becomes the last point.
            points.push_back(((k % pointCount) + pointCount) % pointCount);
        }
        return points;
    };
    auto knotsFrom = [&](int from, int to, double origin) {
        std::vector<double> inner;
        for (int i = from; i <= to; ++i) {
            inner.push_back(R[i] - origin);
        }
        return inner;
    };
    if (!closed) {
        // Example with p = 2 and knots 0,0,0,1,1,2,2,2: the cut is {3, 2}. The first piece takes
        // points 0 to 2, the last one points 2 to 4, and both get the knots 0,0,0,1,1,1.
        const Cut& first = cuts.front();
        add(knotsFrom(p, first.a, R[p]), range(0, first.b));
    }
    for (std::size_t c = 0; c + 1 < cuts.size(); ++c) {
        // The last knot of the run, so that the start value enters the inner list once. Point b
        // goes to both neighbouring pieces, which makes their ends meet.
        const int d = cuts[c].a + p - 1;
        add(knotsFrom(d, cuts[c + 1].a, R[d]), range(cuts[c].b, cuts[c + 1].b));
    }
    const Cut& last = cuts.back();
    const int d = last.a + p - 1;
    std::vector<double> inner = knotsFrom(d, mr - p - 1, R[d]);
    std::vector<int> points = range(last.b, pointCount - 1);
    if (closed) {
        // Past the seam the parameter continues from the length reached so far. The loop starts at
        // p + 1 because R[p] is the same seam position that the inner list already ends with.
        const double joined = inner.empty() ? 0.0 : inner.back();
        for (int i = p + 1; i <= cuts.front().a; ++i) {
            inner.push_back(R[i] - R[p] + joined);
        }
        for (int k = 0; k <= cuts.front().b; ++k) {
            points.push_back(k);
        }
    }
    add(std::move(inner), std::move(points));
    return pieces;
}

// Holds a reference, so refinement changes the caller's copy, which has to outlive the adapter.
struct CurveOps {
    QxNurbsCurve& curve;
    int p;
    const std::vector<double>& knots() const { return curve.getKnotVector(); }
    int multiplicity(double u) const { return knotMultiplicity(curve.getKnotVector(), p, u); }
    void insert(double u, int times) { insertKnot(curve, u, times); }
    void shift(bool backward) { shiftClosedCurveSeam(curve, backward ? 1 : 0); }
};

// Surface counterpart of the curve adapter, bound to one parameter direction (1 or 2).
struct SurfaceOps {
    QxNurbsSurface& surface;
    int direction;
    const std::vector<double>& knots() const { return surface.getKnotVector(direction); }
    int multiplicity(double u) const { return surface.getKnotMultiplicity(u, direction); }
    void insert(double u, int times) {
        insertSurfaceKnotWithSeams(surface, u, times, direction, false);
    }
    void shift(bool backward) { shiftClosedSurfaceSeam(direction, backward ? 1 : 0, surface); }
};

} // namespace

// Appends the pieces in parameter order and keeps what the vector already holds. An empty curve or
// a list without usable indices adds nothing.
void cutCurveAtKnots(std::vector<std::unique_ptr<QxNurbsCurve>>& pieces,
                     std::span<const int> knotIndices, const QxNurbsCurve& curve) {
    if (curve.isEmpty()) {
        return;
    }
    const int p = curve.getDegree();
    const bool closed = curve.isClosed();
    const std::vector<double>& K = curve.getKnotVector();
    const std::vector<int> indices = usableIndices(knotIndices, K, p, closed);
    if (indices.empty()) {
        return;
    }
    QxNurbsCurve copy(curve);
    CurveOps ops{copy, p};
    const double offset = refineForCuts(indices, K, p, closed, ops);
    const std::vector<Cut> cuts = locateCuts(indices, K, copy.getKnotVector(), p, offset);
    if (cuts.empty()) {
        return;
    }
    const std::vector<Qx4DPoint>& P = copy.getControlPoints();
    for (PieceLayout& layout :
         layoutPieces(cuts, copy.getKnotVector(), static_cast<int>(P.size()), p, closed)) {
        std::vector<Qx4DPoint> points;
        points.reserve(layout.points.size());
        for (int k : layout.points) {
            points.push_back(P[static_cast<std::size_t>(k)]);
        }
        pieces.push_back(std::make_unique<QxNurbsCurve>(
            std::move(layout.knots), p, std::move(points), false, false, pieceMinimumSpan));
    }
}

// Same procedure as for curves, applied to one direction; any direction other than 1 is treated as
// 2. The other direction keeps its knots, degree and closedness in each piece.
void cutSurfaceAtKnots(std::vector<std::unique_ptr<QxNurbsSurface>>& pieces,
                       std::span<const int> knotIndices, const QxNurbsSurface& surface,
                       int direction) {
    if (surface.isEmpty()) {
        return;
    }
    const int d = direction == 1 ? 1 : 2;
    const int p = surface.getDegree(d);
    const bool closed = surface.isClosed(d);
    const std::vector<double>& K = surface.getKnotVector(d);
    const std::vector<int> indices = usableIndices(knotIndices, K, p, closed);
    if (indices.empty()) {
        return;
    }
    QxNurbsSurface copy(surface);
    SurfaceOps ops{copy, d};
    const double offset = refineForCuts(indices, K, p, closed, ops);
    if (copy.isEmpty()) {
        return;
    }
    const std::vector<Cut> cuts = locateCuts(indices, K, copy.getKnotVector(d), p, offset);
    if (cuts.empty()) {
        return;
    }
    const int cu = copy.getControlPointCount(1);
    const int cv = copy.getControlPointCount(2);
    const int lines = d == 1 ? cv : cu;
    const std::vector<Qx4DPoint>& grid = copy.getControlPoints();
    const int count = d == 1 ? cu : cv;
    for (PieceLayout& layout : layoutPieces(cuts, copy.getKnotVector(d), count, p, closed)) {
        const int pieceCount = static_cast<int>(layout.points.size());
        std::vector<Qx4DPoint> pieceGrid;
        pieceGrid.reserve(static_cast<std::size_t>(pieceCount) * lines);
        // The grid is stored with u running fastest, point (i, j) at i + cu * j; with cu = 4,
        // point (2, 3) is entry 14. Both branches emit this order: a cut in u picks entries within
        // each row, a cut in v picks whole rows.
        if (d == 1) {
            for (int j = 0; j < cv; ++j) {
                for (int i : layout.points) {
                    pieceGrid.push_back(
                        grid[static_cast<std::size_t>(i) + static_cast<std::size_t>(cu) * j]);
                }
            }
        } else {
            for (int j : layout.points) {
                for (int i = 0; i < cu; ++i) {
                    pieceGrid.push_back(
                        grid[static_cast<std::size_t>(i) + static_cast<std::size_t>(cu) * j]);
                }
            }
        }
        std::vector<double> knotsU = d == 1 ? std::move(layout.knots) : copy.getKnotVector(1);
        std::vector<double> knotsV = d == 1 ? copy.getKnotVector(2) : std::move(layout.knots);
        const int pu = d == 1 ? pieceCount : cu;
        const int pv = d == 1 ? cv : pieceCount;
        pieces.push_back(std::make_unique<QxNurbsSurface>(
            std::move(knotsU), std::move(knotsV), pu, pv, std::move(pieceGrid), copy.getDegree(1),
            copy.getDegree(2), d == 1 ? false : copy.isClosed(1), d == 1 ? copy.isClosed(2) : false,
            true, pieceMinimumSpan));
    }
}

// Returns false, without touching the curve, when it is open or empty.
bool clampCurve(QxNurbsCurve& curve) {
    if (!curve.isClosed() || curve.isEmpty()) {
        return false;
    }
    const int p = curve.getDegree();
    QxNurbsCurve copy(curve);
    CurveOps ops{copy, p};
    // Same seam treatment as before a cut at the start knot. No offset is needed here because the
    // new knots are rebased to 0 below.
    ops.shift(true);
    const double start = copy.getKnotVector()[static_cast<std::size_t>(p) + 1];
    const int s = ops.multiplicity(start);
    if (p - s > 0) {
        ops.insert(start, p - s);
    }
    ops.shift(false);

    const std::vector<Qx4DPoint>& P = copy.getControlPoints();
    const std::vector<double>& K = copy.getKnotVector();
    const int n = static_cast<int>(P.size());
    const int m = static_cast<int>(K.size());
    // Ensures that the point and knot ranges copied below exist.
    if (n < p || m - p - 1 < 2 * p - 1) {
        return true;
    }
    // The p copies of the seam knot occupy p to 2p - 1, so the curve passes through P[p - 1]
    // there. The new row starts at that point, goes once around and ends on it again. With p = 3
    // and 6 points: P2 to P5, then P0 to P2, 7 points.
    std::vector<Qx4DPoint> points(P.begin() + (p - 1), P.end());
    points.insert(points.end(), P.begin(), P.begin() + p);
    // Continuing the example with 13 knots: K[5] three times, K[5] to K[9], K[9] three times,
    // which gives 11 = 7 + 3 + 1.
    std::vector<double> knots(static_cast<std::size_t>(p), K[2 * p - 1]);
    knots.insert(knots.end(), K.begin() + (2 * p - 1), K.begin() + (m - p));
    knots.insert(knots.end(), static_cast<std::size_t>(p), K[m - p - 1]);
    // Copied by value, since the loop changes the first knot too.
    const double origin = knots.front();
    for (double& k : knots) {
        k -= origin;
    }
    if (knots.size() == points.size() + static_cast<std::size_t>(p) + 1) {
        curve.init(p, std::move(knots), std::move(points), false, false);
    }
    return true;
}
