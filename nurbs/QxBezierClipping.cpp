/*
 * Finds where a line meets a NURBS surface by narrowing parameter intervals until they are tiny.
 * The surface is cut into Bezier patches, each patch becomes a planar grid of weighted distances
 * from two planes through the line, and a recursive clip looks for the place where both distances
 * vanish. Each recursion level owns a copy of the state and works on a grid held by its caller, so
 * the interval in the state has to be updated together with every cut of the grid. Hits are
 * collected in patch coordinates, then mapped to surface parameters and merged.
 */
#include "nurbs/QxBezierClipping.h"

#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DSegment.h"
#include "geometry/Qx4DPoint.h"
#include "geometry/QxGeometryConstants.h"
#include "nurbs/QxKnotInsertion.h"
#include "nurbs/QxNurbsSurface.h"
#include "nurbs/QxScratchBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace {

// A bicubic patch fits without touching the heap.
using QxPlanarGrid = QxScratchBuffer<Qx2DVector, 16>;
using QxEnvelope = QxScratchBuffer<double, 8>;

// A clip that keeps more than this share of the interval is not effective:
// the patch is halved instead.
constexpr double effectiveShare = 0.8;
// Interval width below which an ineffective clip ends the direction.
constexpr double coarseIntervalLimit = 0.0001;

// Widened before the addition, so neither the sums nor the product is formed in int.
std::size_t gridSize(int pU, int pV) {
    return (static_cast<std::size_t>(pU) + 1) * (static_cast<std::size_t>(pV) + 1);
}

// de Casteljau at t on `count` lines of degree p: line a has its points at
// first(a) + stride * i.
void splitLines(Qx2DVector* left, Qx2DVector* right, const Qx2DVector* grid, int p, int lines,
                std::size_t lineStep, std::size_t stride, double t) {
    QxScratchBuffer<Qx2DVector, 8> work(static_cast<std::size_t>(p) + 1);
    for (int a = 0; a < lines; ++a) {
        const std::size_t first = lineStep * static_cast<std::size_t>(a);
        for (int i = 0; i <= p; ++i) {
            work[i] = grid[first + stride * i];
        }
        left[first] = work[0];
        right[first + stride * p] = work[p];
        // Each round blends neighbours in place, with i rising because work[i + 1] must still hold
        // the previous round's value. The first entry is the next left point, the last one the
        // next right point. Values 0, 4, 0 at t = 0.5 become 2, 2 and then 2, giving left 0, 2, 2
        // and right 2, 2, 0.
        for (int r = 1; r <= p; ++r) {
            for (int i = 0; i <= p - r; ++i) {
                work[i] = work[i] + (work[i + 1] - work[i]) * t;
            }
            left[first + stride * r] = work[0];
            right[first + stride * (p - r)] = work[p - r];
        }
    }
}

// Points lie with u fastest. A split along u treats the pV + 1 rows as lines with neighbouring
// points; a split along v treats the pU + 1 columns as lines with points one row length apart.
void split(bool alongU, Qx2DVector* left, Qx2DVector* right, const Qx2DVector* grid, int pU, int pV,
           double t) {
    const std::size_t rowLength = static_cast<std::size_t>(pU) + 1;
    if (alongU) {
        splitLines(left, right, grid, pU, pV + 1, rowLength, 1, t);
    } else {
        splitLines(left, right, grid, pV, pU + 1, 1, rowLength, t);
    }
}

// The part [a, b] of the grid along one direction, written to `out`; `work`
// is scratch of the same size. When a is 1 the part is the patch's edge there
// (the right half of a split at 1), so no second split divides by 1 - a.
void cutToInterval(bool alongU, Qx2DVector* out, Qx2DVector* work, const Qx2DVector* grid, int pU,
                   int pV, double a, double b) {
    const std::size_t size = gridSize(pU, pV);
    QxPlanarGrid discard(size);
    const Qx2DVector* rest = grid;
    if (a > 0.0) {
        split(alongU, discard.data(), work, grid, pU, pV, a);
        rest = work;
    }
    // The first split leaves [a, 1], so b has to be expressed as a share of that rest: a = 0.25
    // and b = 0.5 give t = 0.25 / 0.75 = 1/3.
    const double t = a >= 1.0 ? 1.0 : (b - a) / (1.0 - a);
    if (t >= 1.0) {
        std::copy(rest, rest + size, out);
        return;
    }
    split(alongU, out, discard.data(), rest, pU, pV, t);
}

// Twice the signed area of the triangle o, a, b: positive when the path o, a, b turns left, zero
// when the points are in line.
double cross(double ox, double oy, double ax, double ay, double bx, double by) {
    return (ax - ox) * (by - oy) - (ay - oy) * (bx - ox);
}

// Crossings of zero by the edges of the upper (sign -1: clockwise turns kept)
// or lower (sign +1) convex hull of the points (i/n, y_i), appended to xs.
void appendHullCrossings(double* xs, int& count, const double* y, int n, double sign,
                         QxEnvelope& hullX, QxEnvelope& hullY) {
    const double step = 1.0 / n;
    int size = 0;
    double x = 0.0;
    // The points arrive with rising x, so one pass with a stack builds the hull without sorting. A
    // middle point that does not turn the wanted way is dropped, and so is one on a straight line.
    for (int i = 0; i <= n; ++i) {
        while (size >= 2 && sign * cross(hullX[size - 2], hullY[size - 2], hullX[size - 1],
                                         hullY[size - 1], x, y[i]) <=
                                0.0) {
            --size;
        }
        hullX[size] = x;
        hullY[size] = y[i];
        ++size;
        x += step;
    }
    for (int e = 0; e + 1 < size; ++e) {
        const double x0 = hullX[e];
        const double y0 = hullY[e];
        const double x1 = hullX[e + 1];
        const double y1 = hullY[e + 1];
        // Zero counts as not negative, so the two heights differ here and the division is defined.
        // From (0, -1) to (0.5, 3) the crossing is at 0.5 * 1 / 4 = 0.125.
        if ((y0 < 0.0) != (y1 < 0.0)) {
            // The array has three slots, but the counter runs on, so the caller can tell two
            // crossings from more.
            if (count < 3) {
                xs[count] = x0 + (x1 - x0) * std::fabs(y0) / std::fabs(y1 - y0);
            }
            ++count;
        }
    }
}

// Reports the middle of the remaining interval in both directions, in coordinates of the original
// patch.
void appendHit(std::vector<double>& uValues, std::vector<double>& vValues,
               const QxBezierClipState& s) {
    uValues.push_back((s.uLo + s.uHi) / 2);
    vValues.push_back((s.vLo + s.vHi) / 2);
}

void clip(bool alongU, std::vector<double>& uValues, std::vector<double>& vValues,
          const Qx2DVector* grid, QxBezierClipState state);

// Where a clip goes on with a narrowed or halved grid: the other direction
// while it can still be clipped, else this one again.
void clipNext(bool alongU, std::vector<double>& uValues, std::vector<double>& vValues,
              const Qx2DVector* grid, QxBezierClipState state) {
    const bool otherClippable = alongU ? state.vClippable : state.uClippable;
    clip(otherClippable ? !alongU : alongU, uValues, vValues, grid, state);
}

// One step in one direction: bound the distance, find the share [a, b] of the interval where it
// can be zero, then stop, cut or halve. The state is a copy, so what one branch changes never
// reaches its sibling. The first distance (x) serves u, the second (y) serves v.
void clip(bool alongU, std::vector<double>& uValues, std::vector<double>& vValues,
          const Qx2DVector* grid, QxBezierClipState state) {
    const int pU = state.degreeU;
    const int pV = state.degreeV;
    const int n = alongU ? pU : pV;
    const int across = alongU ? pV : pU;
    const std::size_t rowLength = static_cast<std::size_t>(pU) + 1;
    // i runs along the clipped direction and j across it, so the code below is the same for u and
    // v.
    auto value = [&](int i, int j) {
        return alongU ? grid[static_cast<std::size_t>(i) + rowLength * j].x
                      : grid[static_cast<std::size_t>(j) + rowLength * i].y;
    };

    // Envelope of the distance function over the other direction.
    QxEnvelope hi(static_cast<std::size_t>(n) + 1);
    QxEnvelope lo(static_cast<std::size_t>(n) + 1);
    double H = -std::numeric_limits<double>::infinity();
    double L = std::numeric_limits<double>::infinity();
    for (int i = 0; i <= n; ++i) {
        double h = value(i, 0);
        double l = h;
        for (int j = 1; j <= across; ++j) {
            const double c = value(i, j);
            h = std::max(h, c);
            l = std::min(l, c);
        }
        hi[i] = h;
        lo[i] = l;
        H = std::max(H, h);
        L = std::min(L, l);
    }
    // A Bezier function stays within the range of its control values, so a range that excludes
    // zero rules out a hit in this part.
    if (H < 0.0 || L > 0.0) {
        return;
    }
    // A reference into this level's state: the flag travels down with the next call, and the hit
    // is reported once the other distance is small as well.
    bool& done = alongU ? state.uDone : state.vDone;
    const bool otherDone = alongU ? state.vDone : state.uDone;
    if (H - L < state.tolerance) {
        done = true;
        if (otherDone) {
            appendHit(uValues, vValues, state);
            return;
        }
    }

    // Collects both ends of the interval where the hull of the envelope contains zero. An edge
    // whose values straddle zero is itself an end; the others come from the hulls. For n = 2, hi =
    // (-1, 1, 3) and lo = (-3, -1, 1), no edge straddles, the upper hull crosses at 1/4 and the
    // lower at 3/4, so half of the interval is kept.
    double xs[3];
    int count = 0;
    if ((hi[0] < 0.0) != (lo[0] < 0.0)) {
        xs[count++] = 0.0;
    }
    if ((hi[n] < 0.0) != (lo[n] < 0.0)) {
        xs[count++] = 1.0;
    }
    // Two straddling edges already mean the whole interval. Otherwise at most one slot is taken
    // before the hulls add theirs.
    if (count < 2) {
        QxEnvelope hullX(static_cast<std::size_t>(n) + 1);
        QxEnvelope hullY(static_cast<std::size_t>(n) + 1);
        appendHullCrossings(xs, count, hi.data(), n, -1.0, hullX, hullY);
        appendHullCrossings(xs, count, lo.data(), n, 1.0, hullX, hullY);
    }
    if (count != 2) {
        return;
    }
    // The hull positions are sums of rounded steps and may pass 1 slightly, and the ends can
    // arrive in either order.
    const double a = std::clamp(std::min(xs[0], xs[1]), 0.0, 1.0);
    const double b = std::clamp(std::max(xs[0], xs[1]), 0.0, 1.0);

    double& intervalLo = alongU ? state.uLo : state.vLo;
    double& intervalHi = alongU ? state.uHi : state.vHi;
    const double oldLo = intervalLo;
    const double oldHi = intervalHi;
    // a and b are shares of the current interval: a = 0.25 in [0.5, 1] gives 0.625 in patch
    // coordinates.
    const double newLo = oldLo + a * (oldHi - oldLo);
    const double newHi = oldLo + b * (oldHi - oldLo);
    const bool effective = b - a <= effectiveShare;
    const double width = newHi - newLo;
    const bool otherClippable = alongU ? state.vClippable : state.uClippable;
    const std::size_t size = gridSize(pU, pV);

    // An interval still shrinking well goes on to the fine tolerance; one that hardly shrinks ends
    // at the coarser limit, which bounds the halving.
    if (width < (effective ? geometricTolerance : coarseIntervalLimit)) {
        intervalLo = newLo;
        intervalHi = newHi;
        if (!otherClippable) {
            appendHit(uValues, vValues, state);
            return;
        }
        // This direction is finished, but the other still needs a grid restricted to [a, b]. With
        // the flag cleared, clipNext stays in the other direction from here on.
        QxPlanarGrid cut(size);
        QxPlanarGrid work(size);
        cutToInterval(alongU, cut.data(), work.data(), grid, pU, pV, a, b);
        (alongU ? state.uClippable : state.vClippable) = false;
        clip(!alongU, uValues, vValues, cut.data(), state);
        return;
    }
    // The buffers must live until the recursive call returns, since the call reads the grid
    // through a plain pointer.
    if (effective) {
        intervalLo = newLo;
        intervalHi = newHi;
        QxPlanarGrid cut(size);
        QxPlanarGrid work(size);
        cutToInterval(alongU, cut.data(), work.data(), grid, pU, pV, a, b);
        clipNext(alongU, uValues, vValues, cut.data(), state);
        return;
    }
    // A wide remainder can hold several hits, which only a split can separate. The cut is at the
    // middle of [a, b], but the halves together cover the whole old interval: a = 0.1 and b = 1 on
    // [0, 1] give [0, 0.55] and [0.55, 1]. A hit on the cut can show up in both.
    const double c = (a + b) / 2;
    const double middle = oldLo + (oldHi - oldLo) * c;
    QxPlanarGrid left(size);
    QxPlanarGrid right(size);
    split(alongU, left.data(), right.data(), grid, pU, pV, c);
    // The ends are set anew before each call, because they refer to the state that the call
    // copies.
    intervalLo = oldLo;
    intervalHi = middle;
    clipNext(alongU, uValues, vValues, left.data(), state);
    intervalLo = middle;
    intervalHi = oldHi;
    clipNext(alongU, uValues, vValues, right.data(), state);
}

// Clipping divides by the degree when it spaces the hull points, so a degree of 0 is refused here,
// unlike in the plain splits.
bool isValidGrid(std::span<const Qx2DVector> grid, int pU, int pV) {
    return pU >= 1 && pV >= 1 && grid.size() == gridSize(pU, pV);
}

} // namespace

void splitBezierPatchU(std::span<Qx2DVector> left, std::span<Qx2DVector> right,
                       std::span<const Qx2DVector> grid, int pU, int pV, double t) {
    if (pU < 0 || pV < 0 || grid.size() != gridSize(pU, pV) || left.size() < grid.size() ||
        right.size() < grid.size()) {
        return;
    }
    split(true, left.data(), right.data(), grid.data(), pU, pV, t);
}

void splitBezierPatchV(std::span<Qx2DVector> left, std::span<Qx2DVector> right,
                       std::span<const Qx2DVector> grid, int pU, int pV, double t) {
    if (pU < 0 || pV < 0 || grid.size() != gridSize(pU, pV) || left.size() < grid.size() ||
        right.size() < grid.size()) {
        return;
    }
    split(false, left.data(), right.data(), grid.data(), pU, pV, t);
}

// Only the first step is along u; the recursion then alternates, so the hits satisfy both
// distances.
void clipBezierPatchU(std::vector<double>& uValues, std::vector<double>& vValues,
                      std::span<const Qx2DVector> grid, QxBezierClipState state) {
    if (isValidGrid(grid, state.degreeU, state.degreeV)) {
        clip(true, uValues, vValues, grid.data(), state);
    }
}

void clipBezierPatchV(std::vector<double>& uValues, std::vector<double>& vValues,
                      std::span<const Qx2DVector> grid, QxBezierClipState state) {
    if (isValidGrid(grid, state.degreeU, state.degreeV)) {
        clip(false, uValues, vValues, grid.data(), state);
    }
}

bool intersectLineWithBezierPatch(std::vector<double>& uValues, std::vector<double>& vValues,
                                  std::span<const Qx4DPoint> points, int pU, int pV,
                                  double tolerance, const Qx3DSegment& segment) {
    if (pU < 1 || pV < 1 || points.size() != gridSize(pU, pV)) {
        return false;
    }
    const Qx3DPoint& a = segment.getStart();
    Qx3DPoint d = segment.getEnd() - a;
    if (d == Qx3DPoint()) {
        return false;
    }
    // r and s become unit vectors at right angles to the line and to each other, so a point is on
    // the line exactly when both products vanish. A line along x gives r = (0, -1, 0) and s = (0,
    // 0, -1). A line along z has no cross product with z and gets the x and y axes.
    d.normalize();
    Qx3DPoint r = Qx3DPoint::cross(d, Qx3DPoint(0.0, 0.0, 1.0));
    Qx3DPoint s;
    if (r == Qx3DPoint()) {
        r = Qx3DPoint(1.0, 0.0, 0.0);
        s = Qx3DPoint(0.0, 1.0, 0.0);
    } else {
        r.normalize();
        s = Qx3DPoint::cross(d, r);
    }

    // W * ((c - A) . r) with c = P / W, written without the division.
    QxPlanarGrid grid(points.size());
    double wMin = std::numeric_limits<double>::infinity();
    for (std::size_t k = 0; k < points.size(); ++k) {
        const Qx4DPoint& p = points[k];
        const Qx3DPoint offset(p.x - p.w * a.x, p.y - p.w * a.y, p.z - p.w * a.z);
        grid[k] = Qx2DVector(Qx3DPoint::dot(offset, r), Qx3DPoint::dot(offset, s));
        if (!std::isfinite(grid[k].x) || !std::isfinite(grid[k].y)) {
            // Non-finite distances would split the patch without end.
            return false;
        }
        wMin = std::min(wMin, p.w);
    }

    QxBezierClipState state;
    state.degreeU = pU;
    state.degreeV = pV;
    // The grid holds distances multiplied by weights, so the bound is scaled too: a smallest
    // weight of 0.5 halves it.
    state.tolerance = wMin * tolerance;
    clip(true, uValues, vValues, grid.data(), state);
    // True tells that the clipping ran, not that it found a hit.
    return true;
}

bool intersectLineWithNurbsSurface(std::vector<double>& uValues, std::vector<double>& vValues,
                                   const QxNurbsSurface& surface, const Qx3DSegment& segment) {
    uValues.clear();
    vValues.clear();
    if (surface.isEmpty() || segment.getEnd() - segment.getStart() == Qx3DPoint()) {
        return false;
    }

    // Bezier decomposition of a copy: every interior knot raised to
    // multiplicity p, u first. Multiplicities are read from the original, so
    // the further indices of a multiple knot insert nothing.
    QxNurbsSurface copy(surface);
    for (int direction : {1, 2}) {
        // Refers to the original surface, so the indices stay valid while insertions lengthen the
        // knot vector of the copy.
        const std::vector<double>& knots = surface.getKnotVector(direction);
        const int p = surface.getDegree(direction);
        const int m = static_cast<int>(knots.size());
        const int last = surface.isClosed(direction) ? m - p : m - p - 1;
        for (int i = p + 1; i <= last && i < m; ++i) {
            const int o = surface.getKnotMultiplicity(knots[i], direction);
            if (o != p) {
                insertSurfaceKnot(copy, knots[i], p - o, direction);
            }
        }
    }

    const int pU = copy.getDegree(1);
    const int pV = copy.getDegree(2);
    const int nU = copy.getControlPointCount(1);
    const int nV = copy.getControlPointCount(2);
    const bool closedU = copy.isClosed(1);
    const bool closedV = copy.isClosed(2);
    const std::vector<double>& KU = copy.getKnotVector(1);
    const std::vector<double>& KV = copy.getKnotVector(2);
    const std::vector<Qx4DPoint>& grid = copy.getControlPoints();
    // A closed direction starts its patches at the point on the seam.
    const int offU = closedU ? pU - 1 : 0;
    const int offV = closedV ? pV - 1 : 0;
    const int endU = closedU ? nU : nU - 1;
    const int endV = closedV ? nV : nV - 1;

    std::vector<Qx4DPoint> patch(gridSize(pU, pV));
    std::vector<double> hitU;
    std::vector<double> hitV;
    std::vector<double> collectedU;
    std::vector<double> collectedV;
    for (int l = 0; l * pV < endV; ++l) {
        const std::size_t kv0 = static_cast<std::size_t>(pV + l * pV);
        if (kv0 + pV >= KV.size()) {
            break;
        }
        const double vStart = KV[kv0];
        const double vDelta = KV[kv0 + pV] - vStart;
        for (int k = 0; k * pU < endU; ++k) {
            // After the insertion, neighbouring patches are p knots and p points apart and share
            // their edge points. Degree 2 with knots 0 0 0 0.5 0.5 1 1 1 and 5 points gives patch
            // 0 with points 0 to 2 on [0, 0.5] and patch 1 with points 2 to 4 on [0.5, 1].
            const std::size_t ku0 = static_cast<std::size_t>(pU + k * pU);
            if (ku0 + pU >= KU.size()) {
                break;
            }
            const double uStart = KU[ku0];
            const double uDelta = KU[ku0 + pU] - uStart;
            for (int j = 0; j <= pV; ++j) {
                const int b = (l * pV + j + offV) % nV;
                for (int i = 0; i <= pU; ++i) {
                    // The remainder lets the last patch of a closed direction end on the points
                    // the first one began with.
                    const int a = (k * pU + i + offU) % nU;
                    patch[static_cast<std::size_t>(i) + static_cast<std::size_t>(pU + 1) * j] =
                        grid[static_cast<std::size_t>(a) + static_cast<std::size_t>(nU) * b];
                }
            }
            hitU.clear();
            hitV.clear();
            intersectLineWithBezierPatch(hitU, hitV, patch, pU, pV, geometricTolerance, segment);
            for (std::size_t h = 0; h < hitU.size(); ++h) {
                // Maps from the unit square to the knot interval of the patch: 0.25 on [0.5, 1]
                // becomes 0.625.
                collectedU.push_back(uStart + hitU[h] * uDelta);
                collectedV.push_back(vStart + hitV[h] * vDelta);
            }
        }
    }

    // A hit on an edge shared by two patches can be found from both. Each is compared with those
    // already stored, and the first of a close group stays; being close in only one parameter does
    // not merge.
    for (std::size_t h = 0; h < collectedU.size(); ++h) {
        bool stored = false;
        for (std::size_t k = 0; k < uValues.size() && !stored; ++k) {
            stored = std::fabs(uValues[k] - collectedU[h]) < geometricTolerance &&
                     std::fabs(vValues[k] - collectedV[h]) < geometricTolerance;
        }
        if (!stored) {
            uValues.push_back(collectedU[h]);
            vValues.push_back(collectedV[h]);
        }
    }
    return !uValues.empty();
}
