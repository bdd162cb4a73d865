/*
 * Finds curve intersections by Newton iteration on homogeneous points, where each condition is a
 * line product or a 4x4 determinant. The refine functions improve one start value and report
 * whether it converged. The two intersect drivers take start values from the knot spans, run a
 * refine function from them and drop results that repeat. For surfaces, bounding boxes first rule
 * out start combinations that cannot meet, since the number of combinations is the product of
 * three lists.
 */
#include "nurbs/QxNewtonIntersections.h"

#include "geometry/Qx3DSegment.h"
#include "geometry/Qx3DTriangle.h"
#include "geometry/Qx4DPoint.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"
#include "nurbs/QxSpanBoxes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace {

// Shared by the four refine functions; a run that has not converged after this many steps counts
// as failed.
constexpr int iterationLimit = 15;
// The double one step above 1e-12.
constexpr double eps12 = 1.0000000000000002e-12;
// Serves three purposes: the shortest span that receives start values, the distance at which two
// results count as equal, and the relative growth of the seed boxes.
constexpr double newtonIntersectionsKnotTolerance = 1e-9;
// Bounds the denominators of the curve-curve and curve-surface steps; the curve-surface solver
// also uses it as its convergence limit.
constexpr double derivativeTolerance = 1e-9;

// The arguments are the matrix row by row, expanded along the first row a, b, c.
double det3(double a, double b, double c, double d, double e, double f, double g, double h,
            double i) {
    return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
}

// The signed minors of the first row of a 4x4 matrix whose rows 2-4 are r1,
// r2, r3: the determinant with first row h is then h . cofactors.
std::array<double, 4> firstRowCofactors(const double* r1, const double* r2, const double* r3) {
    // Entry k leaves out column k of the three rows, and the signs alternate starting with plus.
    return {det3(r1[1], r1[2], r1[3], r2[1], r2[2], r2[3], r3[1], r3[2], r3[3]),
            -det3(r1[0], r1[2], r1[3], r2[0], r2[2], r2[3], r3[0], r3[2], r3[3]),
            det3(r1[0], r1[1], r1[3], r2[0], r2[1], r2[3], r3[0], r3[1], r3[3]),
            -det3(r1[0], r1[1], r1[2], r2[0], r2[1], r2[2], r3[0], r3[1], r3[2])};
}

// Being linear in h, this gives the residual for a curve position and, with the same cofactors,
// its rate of change for the tangent.
double applyCofactors(const std::array<double, 4>& c, const Qx4DPoint& h) {
    return h.x * c[0] + h.y * c[1] + h.z * c[2] + h.w * c[3];
}

// det of the matrix with rows a, b, c, d (homogeneous points).
double det4(const Qx4DPoint& a, const Qx4DPoint& b, const Qx4DPoint& c, const Qx4DPoint& d) {
    // Swapping two rows flips the sign, so a numerator and its denominator must keep the shared
    // rows in the same places.
    const std::array<double, 16> m = {a.x, a.y, a.z, a.w, b.x, b.y, b.z, b.w,
                                      c.x, c.y, c.z, c.w, d.x, d.y, d.z, d.w};
    return determinant4x4(m);
}

// Homogeneous position and first derivative of the curve at t.
bool positionAndTangent(const QxNurbsCurve& curve, double t, Qx4DPoint& position,
                        Qx4DPoint& tangent) {
    // The tangent is the derivative of the weighted coordinates and of the weight, not the
    // Cartesian tangent, which is what the linear conditions need.
    return curve.getPosition(t, position) && curve.getDerivative(tangent, t, 1);
}

// Direction 1 is u and 2 is v, as the callers use them. Requiring 2p + 2 knots guarantees that the
// range has at least one span, so lo and hi come from different knots.
bool surfaceRange(const QxNurbsSurface& surface, int direction, double& lo, double& hi) {
    const std::vector<double>& k = surface.getKnotVector(direction);
    const int p = surface.getDegree(direction);
    if (p <= 0 || k.size() < static_cast<std::size_t>(2 * p + 2)) {
        return false;
    }
    lo = k[static_cast<std::size_t>(p)];
    hi = k[k.size() - static_cast<std::size_t>(p) - 1];
    return true;
}

// The knot spans a start value lies on: the span it was made in and, for a
// value on that span's first knot, the spans back to the last one of non-zero
// length before it.
struct SpanRange {
    // Both ends are inclusive span indices.
    int first;
    int last;
};

// p evenly spaced values in every span of the range at least 1e-9 long, then
// the range end. `spans`, when given, gets the span range of every value.
void appendStartValues(std::vector<double>& starts, const std::vector<double>& knots, int p,
                       std::vector<SpanRange>* spans = nullptr) {
    const int m = static_cast<int>(knots.size());
    if (p <= 0 || m < 2 * p + 2) {
        return;
    }
    int previous = -1;
    // For knots 0,0,0,1,2,2,2 and p = 2 the loop visits spans 2 and 3 and yields 0, 0.5, 1, 1.5;
    // the end value 2 follows after it. The span ranges are {2,2}, {2,2}, {2,3}, {3,3} and {3,3}.
    for (int i = p; i <= m - p - 2; ++i) {
        const double span = knots[i + 1] - knots[i];
        // Spans of zero length from repeated knots would only produce the same start several
        // times.
        if (span >= newtonIntersectionsKnotTolerance) {
            for (int k = 0; k < p; ++k) {
                starts.push_back(knots[i] + k * span / p);
                if (spans) {
                    // A start on the first knot touches the preceding long span as well, so its
                    // box must cover both sides; inner starts belong to one span.
                    spans->push_back({k == 0 && previous >= 0 ? previous : i, i});
                }
            }
            previous = i;
        }
    }
    // The loop places values at the beginning and inside of spans, never at their end, so the end
    // of the range is added separately.
    starts.push_back(knots[m - p - 1]);
    if (spans) {
        // The end value belongs to the last long span. If there was none, the range falls back to
        // every span so that the box still covers the whole curve or direction.
        spans->push_back(previous >= 0 ? SpanRange{previous, previous} : SpanRange{p, m - p - 2});
    }
}

// Boxes around the spans and patches the start values lie on, to skip a start
// whose curve span and surface patch are apart: no crossing can lie there; the
// Newton run from it is the bulk of the cost. Without positive weights the
// boxes prove nothing and every start runs.
class SeedBoxes {
public:
    // Curve boxes are built once here, one per curve start, while the surface box is rebuilt for
    // each surface start. The surface and the u and v span lists are held by reference and must
    // outlive this object.
    SeedBoxes(const QxNurbsSurface& surface, const QxNurbsCurve& curve,
              const std::vector<SpanRange>& spansU, const std::vector<SpanRange>& spansV,
              const std::vector<SpanRange>& spansT)
        : surface_(surface), spansU_(spansU), spansV_(spansV),
          active_(allWeightsPositive(surface.getControlPoints()) &&
                  allWeightsPositive(curve.getControlPoints())) {
        // Without usable boxes nothing is built, and worthTrying lets everything through before it
        // touches the empty list.
        if (!active_) {
            return;
        }
        // Grown by the solver's tolerance, relative to the size of the data,
        // so that rounding in the boxes never hides a crossing on an edge.
        margin_ = newtonIntersectionsKnotTolerance * (1.0 + std::max(largestCoordinate(surface.getControlPoints()),
                                                  largestCoordinate(curve.getControlPoints())));
        curveBoxes_.reserve(spansT.size());
        for (const SpanRange& range : spansT) {
            QxSpanBox box;
            // The box is the union over all spans the start lies on, since the iteration may move
            // to either side of a shared knot.
            for (int s = range.first; s <= range.last; ++s) {
                box.add(curveSpanBox(curve, s));
            }
            curveBoxes_.push_back(box);
        }
    }

    // Prepares the surface box of the start pair (u index i, v index j).
    void selectSurfaceStart(std::size_t i, std::size_t j) {
        if (!active_) {
            return;
        }
        // Starts from a fresh box, because add only merges and the patches of the previous pair
        // would otherwise remain.
        surfaceBox_ = QxSpanBox();
        for (int sv = spansV_[j].first; sv <= spansV_[j].last; ++sv) {
            for (int su = spansU_[i].first; su <= spansU_[i].last; ++su) {
                surfaceBox_.add(surfacePatchBox(surface_, su, sv));
            }
        }
    }

    // Whether the curve start k may lead to a crossing near the selected
    // surface start.
    bool worthTrying(std::size_t k) const {
        // Needs a preceding selectSurfaceStart for the current pair; the index k is the position
        // in the curve start list.
        return !active_ || surfaceBox_.overlaps(curveBoxes_[k], margin_);
    }

private:
    const QxNurbsSurface& surface_;
    const std::vector<SpanRange>& spansU_;
    const std::vector<SpanRange>& spansV_;
    // Declared after the span references and before the boxes; it is fixed in the constructor and
    // decides whether the boxes are used at all.
    bool active_;
    double margin_ = 0.0;
    // Parallel to the curve span list given to the constructor.
    std::vector<QxSpanBox> curveBoxes_;
    // Belongs to the pair last passed to selectSurfaceStart.
    QxSpanBox surfaceBox_;
};

// A homogeneous triple in the XY plane, used both for points and for the coefficient vectors of
// lines.
struct Planar {
    double x;
    double y;
    double w;
};

// Dropping z projects the curve point onto the XY plane while keeping its weight.
Planar planar(const Qx4DPoint& p) {
    return {p.x, p.y, p.w};
}

// For two points this is the line through them; for a point and its homogeneous derivative it is
// the tangent line.
Planar cross(const Planar& a, const Planar& b) {
    return {a.y * b.w - a.w * b.y, a.w * b.x - a.x * b.w, a.x * b.y - a.y * b.x};
}

// Between a line and a point the product is zero exactly when the point lies on the line.
double dot(const Planar& a, const Planar& b) {
    return a.x * b.x + a.y * b.y + a.w * b.w;
}

} // namespace

double determinant4x4(std::span<const double, 16> m) {
    // Rows 2 to 4 start at entries 4, 8 and 12 of the row-by-row layout.
    const std::array<double, 4> c = firstRowCofactors(&m[4], &m[8], &m[12]);
    return m[0] * c[0] + m[1] * c[1] + m[2] * c[2] + m[3] * c[3];
}

bool refineCurveLineIntersection(const Qx3DSegment& segment, const QxNurbsCurve& curve, double& t) {
    double lo = 0.0;
    double hi = 0.0;
    if (curve.isEmpty() || !curve.getParameterRange(lo, hi)) {
        return false;
    }
    const Qx3DPoint& a = segment.getStart();
    const Qx3DPoint& b = segment.getEnd();
    // Coefficients of the line through a and b: a = (0, 0) and b = (2, 0) give g = 2y, which
    // vanishes on the X axis. A segment whose ends coincide in XY makes all three zero, so the
    // denominator test below reports failure.
    const double gx = a.y - b.y;
    const double gy = b.x - a.x;
    const double gw = a.x * b.y - b.x * a.y;
    auto g = [&](const Qx4DPoint& h) { return gx * h.x + gy * h.y + gw * h.w; };
    const bool closed = curve.isClosed();

    // A start outside the range is moved to the nearest end rather than refused.
    t = std::clamp(t, lo, hi);
    for (int iteration = 0; iteration < iterationLimit; ++iteration) {
        Qx4DPoint position;
        Qx4DPoint tangent;
        if (!positionAndTangent(curve, t, position, tangent)) {
            return false;
        }
        const double den = g(tangent);
        if (std::fabs(den) < eps12) {
            return false;
        }
        const double step = g(position) / den;
        // Convergence is judged by the size of the step, and the tiny last step is not applied, so
        // t is the value that was just evaluated.
        if (std::fabs(step) < eps12) {
            return true;
        }
        t -= step;
        // The overshoot is not carried round the seam: on a closed range from 0 to 4, a step to
        // 4.3 continues at 0, not at 0.3.
        if (t < lo) {
            t = closed ? hi : lo;
        } else if (t > hi) {
            t = closed ? lo : hi;
        }
    }
    return false;
}

bool refineCurvePlaneIntersection(const Qx3DTriangle& triangle, const QxNurbsCurve& curve,
                                  double& t) {
    double lo = 0.0;
    double hi = 0.0;
    if (curve.isEmpty() || !curve.getParameterRange(lo, hi)) {
        return false;
    }
    const Qx3DPoint& v0 = triangle.getVertex0();
    const Qx3DPoint& v1 = triangle.getVertex1();
    const Qx3DPoint& v2 = triangle.getVertex2();
    // The vertices enter as homogeneous points of weight 1. If they are collinear the three rows
    // are dependent and all cofactors vanish, which ends in the denominator test.
    const double r1[4] = {v0.x, v0.y, v0.z, 1.0};
    const double r2[4] = {v1.x, v1.y, v1.z, 1.0};
    const double r3[4] = {v2.x, v2.y, v2.z, 1.0};
    // f(H) = det[H, V0, V1, V2] is linear in H.
    const std::array<double, 4> plane = firstRowCofactors(r1, r2, r3);

    t = std::clamp(t, lo, hi);
    for (int iteration = 0; iteration < iterationLimit; ++iteration) {
        Qx4DPoint position;
        Qx4DPoint tangent;
        if (!positionAndTangent(curve, t, position, tangent)) {
            return false;
        }
        // The plane stays fixed, so its cofactors are computed once and each iteration costs only
        // two products.
        const double den = applyCofactors(plane, tangent);
        if (std::fabs(den) < eps12) {
            return false;
        }
        const double step = applyCofactors(plane, position) / den;
        if (std::fabs(step) < eps12) {
            return true;
        }
        t -= step;
        // Stepping onto or past an end is a failure here, also for a closed curve. A root on an
        // end is still found from a start placed there, because the step test above runs first.
        if (t <= lo || t >= hi) {
            return false;
        }
    }
    return false;
}

bool intersectCurveWithPlane(std::vector<double>& parameters, const QxNurbsCurve& curve,
                             const Qx3DTriangle& triangle) {
    parameters.clear();
    if (curve.isEmpty()) {
        return false;
    }
    std::vector<double> starts;
    // Several starts per span are needed because a curve can cross the plane more than once and
    // each run gives at most one root.
    appendStartValues(starts, curve.getKnotVector(), curve.getDegree());
    std::vector<double> found;
    for (double start : starts) {
        double t = start;
        if (refineCurvePlaneIntersection(triangle, curve, t)) {
            found.push_back(t);
        }
    }
    // The merge below compares a value with the last kept one only, so it relies on ascending
    // order.
    std::sort(found.begin(), found.end());
    double last = -999999999.0;
    for (double t : found) {
        // The distance is measured from the last kept value, so a chain does not collapse: of 0.5,
        // 0.5 + 6e-10 and 0.5 + 1.2e-9 the middle one is dropped and the third kept.
        if (t >= last + newtonIntersectionsKnotTolerance) {
            parameters.push_back(t);
            last = t;
        }
    }
    return !parameters.empty();
}

bool refineCurveCurveIntersection(const QxNurbsCurve& curveA, double& tA,
                                  const QxNurbsCurve& curveB, double& tB) {
    double loA = 0.0;
    double hiA = 0.0;
    double loB = 0.0;
    double hiB = 0.0;
    if (curveA.isEmpty() || curveB.isEmpty() || !curveA.getParameterRange(loA, hiA) ||
        !curveB.getParameterRange(loB, hiB)) {
        return false;
    }
    tA = std::clamp(tA, loA, hiA);
    tB = std::clamp(tB, loB, hiB);
    for (int iteration = 0; iteration < iterationLimit; ++iteration) {
        Qx4DPoint pa;
        Qx4DPoint da;
        Qx4DPoint pb;
        Qx4DPoint db;
        if (!positionAndTangent(curveA, tA, pa, da) || !positionAndTangent(curveB, tB, pb, db)) {
            return false;
        }
        const Planar PA = planar(pa);
        const Planar DA = planar(da);
        const Planar PB = planar(pb);
        const Planar DB = planar(db);
        // Tangent lines as homogeneous line vectors, both taken before either
        // parameter moves.
        const Planar LA = cross(PA, DA);
        const Planar LB = cross(PB, DB);

        // Residual of curve A: the position of its point relative to the tangent line of B. The
        // product with DA is how fast this changes with tA while that line is held fixed.
        const double rA = dot(LB, PA);
        const double dA = dot(LB, DA);
        if (std::fabs(dA) < derivativeTolerance) {
            return false;
        }
        tA -= rA / dA;

        // The same step with the roles exchanged. LA still belongs to the old tA, so both steps
        // start from the same pair of points. If this test fails, tA has already moved.
        const double dB = dot(LA, DB);
        if (std::fabs(dB) < derivativeTolerance) {
            return false;
        }
        const double rB = dot(LA, PB);
        tB -= rB / dB;

        if (std::fabs(rB) < eps12 || std::fabs(rA) < eps12) {
            return true;
        }
        // Checked after the convergence test, so a pair that settles on a range end is accepted
        // while a run still under way there is given up.
        if (tA <= loA || tA >= hiA || tB <= loB || tB >= hiB) {
            return false;
        }
    }
    return false;
}

bool refineCurveSurfaceIntersection(const QxNurbsSurface& surface, double& u, double& v,
                                    const QxNurbsCurve& curve, double& t) {
    double tLo = 0.0;
    double tHi = 0.0;
    double uLo = 0.0;
    double uHi = 0.0;
    double vLo = 0.0;
    double vHi = 0.0;
    if (surface.isEmpty() || curve.isEmpty() || !curve.getParameterRange(tLo, tHi) ||
        !surfaceRange(surface, 1, uLo, uHi) || !surfaceRange(surface, 2, vLo, vHi)) {
        return false;
    }
    t = std::clamp(t, tLo, tHi);
    u = std::clamp(u, uLo, uHi);
    v = std::clamp(v, vLo, vHi);
    auto small = [](double value) { return std::fabs(value) < derivativeTolerance; };
    for (int iteration = 0; iteration < iterationLimit; ++iteration) {
        // First-order derivatives: entry 0 is the position, 1 the u derivative and 2 the v
        // derivative; the fourth entry is not read.
        Qx4DPoint h[4];
        Qx4DPoint c;
        Qx4DPoint d;
        if (!surface.getHomogeneousDerivatives(h, 1, u, v) || !positionAndTangent(curve, t, c, d)) {
            return false;
        }
        const Qx4DPoint& s = h[0];
        const Qx4DPoint& su = h[1];
        const Qx4DPoint& sv = h[2];

        // The step makes s + step * su dependent on sv, c and d, that is, the linearised surface
        // meets the curve's tangent line. Expanding det(s - stepU * su, sv, c, d) = 0 gives stepU
        // = nu / du.
        const double nu = det4(s, sv, c, d);
        const double du = det4(su, sv, c, d);
        if (small(du)) {
            return false;
        }
        const double stepU = nu / du;
        u -= stepU;

        // The v step holds su, c and d fixed and uses the points evaluated before u moved, so the
        // three steps solve one and the same linear system.
        const double nv = det4(s, su, c, d);
        const double dv = det4(sv, su, c, d);
        if (small(dv)) {
            return false;
        }
        const double stepV = nv / dv;
        v -= stepV;

        // For t the moving rows are the curve point and its derivative, set against the tangent
        // plane spanned by s, su and sv.
        const double nt = det4(c, s, su, sv);
        const double dt = det4(d, s, su, sv);
        if (small(dt)) {
            return false;
        }
        const double stepT = nt / dt;
        t -= stepT;

        // Each parameter counts as settled when its determinant or its step is below 1e-9; all
        // three must be settled in the same iteration. The steps have already been applied by
        // then.
        if ((small(nu) || small(stepU)) && (small(nv) || small(stepV)) &&
            (small(nt) || small(stepT))) {
            return true;
        }
        // Comes after the convergence test so that a crossing on the edge of the surface or at a
        // curve end can still be returned.
        if (u <= uLo || u >= uHi || v <= vLo || v >= vHi || t <= tLo || t >= tHi) {
            return false;
        }
    }
    return false;
}

bool intersectCurveWithSurface(std::vector<double>& uValues, std::vector<double>& vValues,
                               std::vector<double>& curveParameters, const QxNurbsSurface& surface,
                               const QxNurbsCurve& curve) {
    uValues.clear();
    vValues.clear();
    curveParameters.clear();
    if (surface.isEmpty() || curve.isEmpty()) {
        return false;
    }
    // Start lists and span lists are parallel: entry i of spansU describes entry i of startsU, and
    // likewise for v and t. One cubic span in each of u, v and t already gives 4 * 4 * 4 = 64
    // combinations.
    std::vector<double> startsU;
    std::vector<double> startsV;
    std::vector<double> startsT;
    std::vector<SpanRange> spansU;
    std::vector<SpanRange> spansV;
    std::vector<SpanRange> spansT;
    appendStartValues(startsU, surface.getKnotVector(1), surface.getDegree(1), &spansU);
    appendStartValues(startsV, surface.getKnotVector(2), surface.getDegree(2), &spansV);
    appendStartValues(startsT, curve.getKnotVector(), curve.getDegree(), &spansT);
    // Keeps references to spansU and spansV, so those lists must not change from here on.
    SeedBoxes seeds(surface, curve, spansU, spansV, spansT);

    // All three parameters must agree, because a curve that crosses itself on the surface has the
    // same u and v at two different t.
    auto isStored = [&](double u, double v, double t) {
        for (std::size_t k = 0; k < uValues.size(); ++k) {
            if (std::fabs(uValues[k] - u) < newtonIntersectionsKnotTolerance &&
                std::fabs(vValues[k] - v) < newtonIntersectionsKnotTolerance &&
                std::fabs(curveParameters[k] - t) < newtonIntersectionsKnotTolerance) {
                return true;
            }
        }
        return false;
    };
    // The curve loop is innermost so that one surface box serves all curve starts. The nesting
    // also fixes the order in which points are reported.
    for (std::size_t j = 0; j < startsV.size(); ++j) {
        for (std::size_t i = 0; i < startsU.size(); ++i) {
            seeds.selectSurfaceStart(i, j);
            for (std::size_t k = 0; k < startsT.size(); ++k) {
                if (!seeds.worthTrying(k)) {
                    continue;
                }
                // Fresh copies for every run, as the solver overwrites its parameters even when it
                // fails.
                double u = startsU[i];
                double v = startsV[j];
                double t = startsT[k];
                if (refineCurveSurfaceIntersection(surface, u, v, curve, t) && !isStored(u, v, t)) {
                    uValues.push_back(u);
                    vValues.push_back(v);
                    curveParameters.push_back(t);
                }
            }
        }
    }
    return !uValues.empty();
}
