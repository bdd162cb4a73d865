/*
 * Copies both curves, brings the copies to a common degree, closure and knot vector, and then
 * blends matching control points into a grid of four rows. The order matters: raising the degree
 * and opening a curve both change its knots, so the knot vectors are compared only afterwards. The
 * curves given to makeRuledSurface stay untouched, while openClosedCurveAtStart writes to its
 * argument, but only in its last step.
 */
#include "nurbs/QxRuledSurface.h"

#include "nurbs/QxCompatibleKnots.h"
#include "nurbs/QxDegreeElevation.h"
#include "nurbs/QxKnotInsertion.h"
#include "nurbs/QxKnotRefinement.h"
#include "nurbs/QxSeamShift.h"

#include <cstddef>
#include <vector>

namespace {

constexpr double ruledThird = 0.3333333333333333;

void raiseCurveTo(QxNurbsCurve& curve, int degree) {
    if (curve.getDegree() < degree)
        elevateCurveDegree(curve, degree - curve.getDegree());
}

} // namespace

void openClosedCurveAtStart(QxNurbsCurve& curve) {
    if (!curve.isClosed() || curve.isEmpty())
        return;
    const int p = curve.getDegree();
    QxNurbsCurve work(curve);
    // The backward step moves the knot at index p to p + 1, where it is read below; the forward
    // step after the insertion undoes it.
    shiftClosedCurveSeam(work, 1);
    if (work.getKnotCount() <= static_cast<std::size_t>(p) + 1)
        return;
    const double start = work.getKnotVector()[static_cast<std::size_t>(p) + 1];
    const int present = work.getKnotMultiplicity(start);
    if (present < p)
        insertKnot(work, start, p - present);
    if (work.isClosed())
        shiftClosedCurveSeam(work, 0);

    const std::vector<double>& knots = work.getKnotVector();
    const std::vector<Qx4DPoint>& points = work.getControlPoints();
    const std::size_t n = points.size();
    const std::size_t m = knots.size();
    const std::size_t up = static_cast<std::size_t>(p);
    // These bounds keep both copy loops inside the points and leave at least one knot in the run,
    // so front and back exist.
    if (n < up || m < 3 * up)
        return;
    std::vector<Qx4DPoint> open;
    open.reserve(n + 1);
    // Starting at p - 1 and wrapping round repeats that point at the end, giving n + 1 points.
    // With p = 3, n = 8 and m = 15, the run has 7 knots and the clamped vector 13, which is 9 + 3
    // + 1.
    for (std::size_t i = up - 1; i < n; ++i)
        open.push_back(points[i]);
    for (std::size_t i = 0; i < up; ++i)
        open.push_back(points[i]);
    // The run from index 2p - 1 to m - p - 1, clamped with p more copies of
    // its first and last values, then moved to start at 0.
    std::vector<double> run(knots.begin() + static_cast<std::ptrdiff_t>(2 * up - 1),
                            knots.begin() + static_cast<std::ptrdiff_t>(m - up));
    std::vector<double> openKnots(up, run.front());
    openKnots.insert(openKnots.end(), run.begin(), run.end());
    openKnots.insert(openKnots.end(), up, run.back());
    const double first = openKnots.front();
    for (double& k : openKnots)
        k -= first;
    curve.init(p, std::move(openKnots), std::move(open), false, false);
}

QxNurbsSurface makeRuledSurface(const QxNurbsCurve& first, const QxNurbsCurve& second,
                                int degree) {
    QxNurbsCurve a(first);
    QxNurbsCurve b(second);
    raiseCurveTo(a, degree);
    raiseCurveTo(b, degree);
    bool closedU = false;
    if (a.isClosed() && b.isClosed())
        closedU = true;
    else if (a.isClosed())
        openClosedCurveAtStart(a);
    else if (b.isClosed())
        openClosedCurveAtStart(b);

    std::vector<double> missingA;
    std::vector<double> missingB;
    unifyKnotVectors(missingA, missingB, a.getKnotVector(), b.getKnotVector(), degree);
    refineCurveKnots(a, missingA);
    refineCurveKnots(b, missingB);

    const std::vector<Qx4DPoint>& rowA = a.getControlPoints();
    const std::vector<Qx4DPoint>& rowB = b.getControlPoints();
    // Rows are paired by index, so unequal counts cannot be ruled.
    if (rowA.empty() || rowA.size() != rowB.size())
        return QxNurbsSurface();
    const std::size_t n = rowA.size();
    std::vector<Qx4DPoint> grid(n * 4);
    for (std::size_t i = 0; i < n; ++i) {
        const Qx4DPoint& pa = rowA[i];
        const Qx4DPoint& pb = rowB[i];
        grid[i] = pa;
        // u runs fastest, with row r starting at r * n. Components 0 and 3 give 0, 1, 2, 3 over
        // the rows; this even spacing makes the cubic in v linear.
        grid[n + i] = (pa * 2.0 + pb) * ruledThird;
        grid[2 * n + i] = (pa + pb * 2.0) * ruledThird;
        grid[3 * n + i] = pb;
    }
    return QxNurbsSurface(a.getKnotVector(), {0, 0, 0, 0, 1, 1, 1, 1}, static_cast<int>(n), 4,
                          std::move(grid), degree, 3, closedU, false, true, 0.1);
}
