/*
 * Raises the degree by splitting a shape into Bezier pieces, raising each piece with one shared
 * coefficient table and stringing the pieces together again. Clamped open knot vectors are split
 * in a single pass over the knots; the others go through repeated knot insertion on a copy, with a
 * seam shift for closed ones. A surface is handled as a set of independent lines of control points
 * along the chosen direction. Points stay homogeneous throughout, so weights are raised along with
 * the coordinates. The interior knots handed to init have the full new degree as multiplicity, as
 * nothing here removes knots afterwards.
 */
#include "nurbs/QxDegreeElevation.h"

#include "geometry/QxBSplineBasis.h"
#include "nurbs/QxKnotInsertion.h"
#include "nurbs/QxKnotInsertionDetail.h"
#include "nurbs/QxKnotRules.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"
#include "nurbs/QxSeamShift.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

namespace {

// Row i holds the weights of the p + 1 Bezier points that give the i-th
// point of the segment raised to degree p + t.
class ElevationTable {
public:
    // Entry (i, j) is C(p, j) · C(t, i - j) / C(p + t, i), zero outside i - t <= j <= i. For p =
    // 2, t = 1 the rows are (1, 0, 0), (1/3, 2/3, 0), (0, 2/3, 1/3) and (0, 0, 1); each row sums
    // to 1.
    ElevationTable(int p, int t)
        : p_(p), ph_(p + t), values_(static_cast<std::size_t>(ph_ + 1) * (p + 1), 0.0) {
        at(0, 0) = 1.0;
        at(ph_, p_) = 1.0;
        const int half = ph_ / 2;
        for (int i = 1; i <= half; ++i) {
            const double inverse = 1.0 / static_cast<double>(binomialCoefficient(ph_, i));
            for (int j = std::max(0, i - t); j <= std::min(p_, i); ++j) {
                at(i, j) = static_cast<double>(binomialCoefficient(p_, j)) * inverse *
                           static_cast<double>(binomialCoefficient(t, i - j));
            }
        }
        // The upper rows mirror the lower ones, which must be filled first: for p + t = 3, row 2
        // is row 1 read backwards.
        for (int i = half + 1; i <= ph_ - 1; ++i) {
            for (int j = std::max(0, i - t); j <= std::min(p_, i); ++j) {
                at(i, j) = at(ph_ - i, p_ - j);
            }
        }
    }

    // Appends rows 0 ... ph - 1 applied to the segment point(0) ... point(p).
    template <typename PointAt>
    void appendSegment(PointAt&& point, std::vector<Qx4DPoint>& out) const {
        // The last row is left out because it gives the segment's end point, which the next
        // segment adds as its first. The caller deals with the end of the last segment.
        for (int i = 0; i < ph_; ++i) {
            Qx4DPoint sum(0.0, 0.0, 0.0, 0.0);
            for (int j = 0; j <= p_; ++j) {
                const double c = at(i, j);
                if (c != 0.0) {
                    sum = sum + c * point(j);
                }
            }
            out.push_back(sum);
        }
    }

private:
    double& at(int i, int j) { return values_[static_cast<std::size_t>(i) * (p_ + 1) + j]; }
    double at(int i, int j) const { return values_[static_cast<std::size_t>(i) * (p_ + 1) + j]; }

    int p_;
    int ph_;
    std::vector<double> values_;
};

// Elevates one line of control points of the Bezier-decomposed object; line(k)
// gives point k of n. Open: N = (n - 1) / p segments and the last point;
// closed: N = n / p segments starting at the seam point p - 1, rotated right
// by ph - 1 so that the seam stays where the knot vector expects it.
template <typename LineAt>
std::vector<Qx4DPoint> elevateLine(const ElevationTable& table, LineAt&& line, int n, int p, int ph,
                                   bool closed) {
    std::vector<Qx4DPoint> out;
    if (!closed) {
        // Five points of degree 2 are two segments; raised to degree 3 they give 2 · 3 + 1 = 7
        // points.
        const int segments = (n - 1) / p;
        out.reserve(static_cast<std::size_t>(segments) * ph + 1);
        for (int s = 0; s < segments; ++s) {
            table.appendSegment([&](int j) { return line(s * p + j); }, out);
        }
        out.push_back(line(n - 1));
        return out;
    }
    const int segments = n / p;
    out.reserve(static_cast<std::size_t>(segments) * ph);
    for (int s = 0; s < segments; ++s) {
        // The index wraps because the last segment ends on the seam point, where the first one
        // began.
        table.appendSegment([&](int j) { return line((p - 1 + s * p + j) % n); }, out);
    }
    // With ph = 3 and the points A B C D E F the result is E F A B C D: the seam point A lands at
    // index ph - 1, just as it stood at p - 1 before. The minimum matters only for an empty line,
    // where the iterator must not move.
    const int rotation = std::min<int>(ph - 1, static_cast<int>(out.size()));
    std::rotate(out.rbegin(), out.rbegin() + rotation, out.rend());
    return out;
}

std::vector<double> elevatedKnots(const std::vector<double>& K, int p, int ph, bool closed) {
    const int m = static_cast<int>(K.size());
    std::vector<double> knots;
    if (!closed) {
        knots.insert(knots.end(), static_cast<std::size_t>(ph) + 1, K.front());
        // A decomposed vector repeats each interior value p times, so a step of p reads each value
        // once: 0, 0, 0, 1, 1, 2, 2, 2 raised from 2 to 3 gives four 0s, three 1s and four 2s.
        for (int k = p + 1; k < m - p - 1; k += p) {
            knots.insert(knots.end(), static_cast<std::size_t>(ph), K[k]);
        }
        knots.insert(knots.end(), static_cast<std::size_t>(ph) + 1, K.back());
        return knots;
    }
    for (int k = 0; k < m - 1; k += p) {
        knots.insert(knots.end(), static_cast<std::size_t>(ph), K[k]);
    }
    knots.push_back(knots.back() + (knots[static_cast<std::size_t>(ph)] - knots[0]));
    return knots;
}

constexpr double knotTolerance = 1e-9;

// The coefficient table of degree p raised by t needs C(p + t, i) exactly;
// beyond 64 bits (or when p + t leaves the int range) it cannot be built.
bool elevationFits(int p, int t) {
    // The range test comes before p + t is formed, so the sum can't overflow.
    return p >= 0 && t >= 0 && p <= std::numeric_limits<int>::max() - t &&
           binomialRowFits(p + t);
}

// Clamped ends and no interior knot above multiplicity p: then the Bezier
// pieces can be extracted in one pass instead of one insertion per knot.
bool decomposableInOnePass(const std::vector<double>& U, int p) {
    const int m = static_cast<int>(U.size());
    if (m < 2 * p + 2) {
        return false;
    }
    for (int i = 1; i <= p; ++i) {
        if (std::fabs(U[i] - U[0]) >= knotTolerance ||
            std::fabs(U[m - 1 - i] - U[m - 1]) >= knotTolerance) {
            return false;
        }
    }
    if (U[m - p - 1] - U[p] < knotTolerance) {
        return false;
    }
    // Counts the current run of equal interior knots. The first one, at p + 1, is already counted,
    // hence the start at p + 2.
    int run = 1;
    for (int i = p + 2; i < m - p - 1; ++i) {
        run = std::fabs(U[i] - U[i - 1]) < knotTolerance ? run + 1 : 1;
        if (run > p) {
            return false;
        }
    }
    return true;
}

// The knot vector of the decomposed curve: the ends p + 1 times, every
// distinct interior value p times.
std::vector<double> decomposedKnots(const std::vector<double>& U, int p) {
    const int m = static_cast<int>(U.size());
    std::vector<double> knots(static_cast<std::size_t>(p) + 1, U.front());
    for (int i = p + 1; i < m - p - 1; ++i) {
        // Only the first knot of a run differs from its predecessor: for p = 2, the interior knots
        // 1, 2, 2 become 1, 1, 2, 2.
        if (std::fabs(U[i] - U[i - 1]) >= knotTolerance) {
            knots.insert(knots.end(), static_cast<std::size_t>(p), U[i]);
        }
    }
    knots.insert(knots.end(), static_cast<std::size_t>(p) + 1, U.back());
    return knots;
}

// The Bezier points (N * p + 1, neighbouring pieces sharing their end point)
// of a clamped line whose knots pass decomposableInOnePass: each interior
// run of multiplicity s is raised to p as p - s insertions of its value would.
template <typename LineAt>
std::vector<Qx4DPoint> decomposeInOnePass(const std::vector<double>& U, int p, LineAt&& line) {
    const int last = static_cast<int>(U.size()) - 1;
    std::vector<Qx4DPoint> out;
    std::vector<Qx4DPoint> piece(static_cast<std::size_t>(p) + 1);
    std::vector<Qx4DPoint> next(static_cast<std::size_t>(p) + 1);
    std::vector<double> alphas(static_cast<std::size_t>(p) + 1);
    for (int i = 0; i <= p; ++i) {
        piece[i] = line(i);
    }
    out.push_back(piece[0]);
    // a is the last index of the run where the current piece starts, b moves to the last index of
    // the run where it ends, so b - a equals the multiplicity of that run. For p = 2, knots 0, 0,
    // 0, 1, 2, 2, 2 and points P0 to P3 the output is P0, P1, (P1 + P2) / 2, P2, P3.
    int a = p;
    int b = p + 1;
    while (b < last) {
        const int i = b;
        while (b < last && std::fabs(U[b + 1] - U[b]) < knotTolerance) {
            ++b;
        }
        const int mult = b - i + 1;
        // At an interior run of multiplicity p the piece is complete already. The closing run has
        // p + 1 knots and skips the insertion too.
        if (mult < p) {
            const double numer = U[b] - U[a];
            for (int j = p; j > mult; --j) {
                // The divisor isn't zero: j > mult puts U[a + j] at or beyond U[b], which lies
                // above U[a].
                alphas[j - mult - 1] = numer / (U[a + j] - U[a]);
            }
            const int r = p - mult;
            for (int j = 1; j <= r; ++j) {
                const int save = r - j;
                const int s = mult + j;
                // Runs downwards because piece[k] needs the value of piece[k - 1] from before this
                // round.
                for (int k = p; k >= s; --k) {
                    const double alpha = alphas[k - s];
                    piece[k] = alpha * piece[k] + (1.0 - alpha) * piece[k - 1];
                }
                if (b < last) {
                    // The last point after each round also belongs to the following piece. The
                    // rounds fill next from index p - mult - 1 down to 0.
                    next[save] = piece[p];
                }
            }
        }
        out.insert(out.end(), piece.begin() + 1, piece.end());
        if (b < last) {
            // Takes the remaining entries from the original line, so that all p + 1 are fresh
            // before the swap; `next` still holds points of an older piece.
            for (int k = std::max(0, p - mult); k <= p; ++k) {
                next[k] = line(b - p + k);
            }
            std::swap(piece, next);
            a = b;
            ++b;
        }
    }
    return out;
}

// Brings every interior knot of a curve to multiplicity p. A closed curve
// first gets its seam knot: shifted back once, the former range start is an
// interior knot that can be inserted, and the forward shift restores the seam.
void decomposeCurve(QxNurbsCurve& copy, const std::vector<double>& K, int p, bool closed) {
    const int m = static_cast<int>(K.size());
    auto fill = [&](double value) {
        // Counted anew on the copy for each value, so a value that occurs several times in K is
        // filled at its first visit and left alone after that.
        const int s = knotMultiplicity(copy.getKnotVector(), p, value);
        if (p - s > 0) {
            insertKnot(copy, value, p - s);
        }
    };
    if (closed) {
        shiftClosedCurveSeam(copy, 1);
        fill(copy.getKnotVector()[static_cast<std::size_t>(p) + 1]);
        shiftClosedCurveSeam(copy, 0);
    }
    // The loop runs over K, the knots of the untouched original, so insertions into the copy do
    // not shift its indices. An open curve stops before its end knots.
    const int end = closed ? m - 1 : m - p - 1;
    for (int k = p + 1; k < end; ++k) {
        fill(K[k]);
    }
}

void decomposeSurface(QxNurbsSurface& copy, const std::vector<double>& K, int p, bool closed,
                      int direction) {
    const int m = static_cast<int>(K.size());
    // Works as in decomposeCurve, but an insertion here acts on all the control point lines that
    // cross the direction.
    auto fill = [&](double value) {
        const int s = copy.getKnotMultiplicity(value, direction);
        if (p - s > 0) {
            insertSurfaceKnotWithSeams(copy, value, p - s, direction, false);
        }
    };
    if (closed) {
        shiftClosedSurfaceSeam(direction, 1, copy);
        fill(copy.getKnotVector(direction)[static_cast<std::size_t>(p) + 1]);
        shiftClosedSurfaceSeam(direction, 0, copy);
    }
    const int end = closed ? m - 1 : m - p - 1;
    for (int k = p + 1; k < end; ++k) {
        fill(K[k]);
    }
}

} // namespace

bool elevateBezierDegree(int newDegree, const std::vector<Qx4DPoint>& points,
                         std::vector<Qx4DPoint>& out) {
    const int p = static_cast<int>(points.size()) - 1;
    if (points.empty() || newDegree <= p || !binomialRowFits(newDegree)) {
        return false;
    }
    const int t = newDegree - p;
    // `points` and `out` must be different vectors, since `out` is emptied before `points` is
    // read.
    out.clear();
    out.reserve(static_cast<std::size_t>(newDegree) + 1);
    out.push_back(points.front());
    for (int i = 1; i < newDegree; ++i) {
        const double divisor = static_cast<double>(binomialCoefficient(newDegree, i));
        Qx4DPoint sum(0.0, 0.0, 0.0, 0.0);
        // The limits keep j inside the points and i - j within 0 to t. Raising a line with end
        // values 2 and 6 to degree 2 gives 0.5 · 2 + 0.5 · 6 = 4 in the middle.
        for (int j = std::max(0, i - t); j <= std::min(p, i); ++j) {
            const double c = static_cast<double>(binomialCoefficient(t, i - j)) *
                             static_cast<double>(binomialCoefficient(p, j)) / divisor;
            sum = sum + c * points[static_cast<std::size_t>(j)];
        }
        out.push_back(sum);
    }
    out.push_back(points.back());
    return true;
}

bool elevateCurveDegree(QxNurbsCurve& curve, int t) {
    // t = 0 passes: the points are then only split into Bezier pieces, and the interior knots come
    // back with multiplicity p.
    if (curve.isEmpty() || t < 0 || !elevationFits(curve.getDegree(), t)) {
        return false;
    }
    const int p = curve.getDegree();
    const int ph = p + t;
    const bool closed = curve.isClosed();
    const ElevationTable table(p, t);
    // Refers into the curve itself, so the curve must stay unchanged until init replaces its data
    // at the end.
    const std::vector<double>& K = curve.getKnotVector();
    std::vector<Qx4DPoint> bezier;
    std::vector<double> bezierKnots;
    // Both branches deliver the same layout, p points per piece and interior knots p times, which
    // elevateLine and elevatedKnots rely on.
    if (!closed && decomposableInOnePass(K, p)) {
        const std::vector<Qx4DPoint>& P = curve.getControlPoints();
        bezier = decomposeInOnePass(K, p, [&](int k) { return P[static_cast<std::size_t>(k)]; });
        bezierKnots = decomposedKnots(K, p);
    } else {
        QxNurbsCurve copy(curve);
        decomposeCurve(copy, K, p, closed);
        bezier = copy.getControlPoints();
        bezierKnots = copy.getKnotVector();
    }
    std::vector<Qx4DPoint> points = elevateLine(
        table, [&](int k) { return bezier[static_cast<std::size_t>(k)]; },
        static_cast<int>(bezier.size()), p, ph, closed);
    std::vector<double> knots = elevatedKnots(bezierKnots, p, ph, closed);
    curve.init(ph, std::move(knots), std::move(points), closed, true);
    return true;
}

bool elevateSurfaceDegree(QxNurbsSurface& surface, int t, int direction) {
    if (surface.isEmpty() || t <= 0) {
        return false;
    }
    // Any direction other than 1 is taken as the second.
    const int d = direction == 1 ? 1 : 2;
    const int p = surface.getDegree(d);
    if (!elevationFits(p, t)) {
        return false;
    }
    const int ph = p + t;
    const bool closed = surface.isClosed(d);
    const ElevationTable table(p, t);
    const std::vector<double>& K = surface.getKnotVector(d);
    const bool onePass = !closed && decomposableInOnePass(K, p);
    // Needed in the single-pass case as well: it supplies the grid and, after the new knots are
    // built, the data of the other direction.
    QxNurbsSurface copy(surface);
    if (!onePass) {
        decomposeSurface(copy, K, p, closed, d);
        if (copy.isEmpty()) {
            return false;
        }
    }

    const int cu = copy.getControlPointCount(1);
    const int cv = copy.getControlPointCount(2);
    const std::vector<Qx4DPoint>& grid = copy.getControlPoints();
    const int n = d == 1 ? cu : cv;
    const int lines = d == 1 ? cv : cu;
    std::vector<std::vector<Qx4DPoint>> elevated(static_cast<std::size_t>(lines));
    for (int a = 0; a < lines; ++a) {
        auto line = [&](int k) {
            // The first direction runs fastest in the grid: with cu = 4, the point at (1, 2) has
            // index 1 + 4 · 2 = 9.
            const std::size_t index =
                d == 1 ? static_cast<std::size_t>(k) + static_cast<std::size_t>(cu) * a
                       : static_cast<std::size_t>(a) + static_cast<std::size_t>(cu) * k;
            return grid[index];
        };
        if (onePass) {
            const std::vector<Qx4DPoint> bezier = decomposeInOnePass(K, p, line);
            elevated[static_cast<std::size_t>(a)] = elevateLine(
                table, [&](int k) { return bezier[static_cast<std::size_t>(k)]; },
                static_cast<int>(bezier.size()), p, ph, false);
        } else {
            elevated[static_cast<std::size_t>(a)] = elevateLine(table, line, n, p, ph, closed);
        }
    }
    // The lines share one knot vector and hence one length, so the first stands for the rest.
    const int newCount = static_cast<int>(elevated.front().size());
    const int newCu = d == 1 ? newCount : cu;
    const int newCv = d == 1 ? cv : newCount;
    std::vector<Qx4DPoint> newGrid(static_cast<std::size_t>(newCu) * newCv);
    for (int a = 0; a < lines; ++a) {
        for (int k = 0; k < newCount; ++k) {
            const std::size_t index =
                d == 1 ? static_cast<std::size_t>(k) + static_cast<std::size_t>(newCu) * a
                       : static_cast<std::size_t>(a) + static_cast<std::size_t>(newCu) * k;
            newGrid[index] = elevated[static_cast<std::size_t>(a)][static_cast<std::size_t>(k)];
        }
    }
    std::vector<double> knots =
        elevatedKnots(onePass ? decomposedKnots(K, p) : copy.getKnotVector(d), p, ph, closed);
    // Exactly one of these two lines moves the raised knots, as they test d in opposite ways; the
    // other copies the knots of the unchanged direction.
    std::vector<double> knotsU = d == 1 ? std::move(knots) : copy.getKnotVector(1);
    std::vector<double> knotsV = d == 1 ? copy.getKnotVector(2) : std::move(knots);
    // K refers into the surface, so it must not be read after this call.
    surface.init(std::move(knotsU), std::move(knotsV), newCu, newCv, std::move(newGrid),
                 d == 1 ? ph : copy.getDegree(1), d == 1 ? copy.getDegree(2) : ph, copy.isClosed(1),
                 copy.isClosed(2), false, 0.1, true);
    return true;
}
