/*
 * Evaluates and edits B-spline curves whose x is time and whose y is the animated value. Reading
 * turns a time into a parameter by intersecting the curve with a vertical line. Setting a key
 * counts the knots at the parameter: with too few setNewKey adds a key, otherwise moveExistingKey
 * shifts the one that is there. Both work on a homogeneous copy, may call rebuildSpan to
 * re-interpolate between neighbouring keys, and finish in writeBack, so the caller's curve stays
 * untouched when an earlier step fails.
 */
#include "figures/groups/QxAnimationCurve.h"

#include "geometry/Qx3DSegment.h"
#include "geometry/Qx4DPoint.h"
#include "nurbs/QxBSplineCurve.h"
#include "nurbs/QxCurveInterpolation.h"
#include "nurbs/QxKnotInsertion.h"
#include "nurbs/QxNewtonIntersections.h"
#include "nurbs/QxNurbsCurve.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace {

constexpr double keyKnotTolerance = 0.0001;
constexpr double runTolerance = 5e-5;
constexpr int monotonicPassLimit = 1000;

// The animation curve as a space curve (time, value, 0) with the same weights.
bool toNurbs(const QxBSplineCurve& curve, QxNurbsCurve& out) {
    const auto& points = curve.getControlPoints();
    std::vector<Qx4DPoint> weighted;
    weighted.reserve(points.size());
    for (const Qx3DVector& p : points) {
        weighted.emplace_back(p.x, p.y, 0.0, p.z);
    }
    return out.init(curve.getDegree(), curve.getKnotVector(), std::move(weighted), curve.isClosed(),
                    false);
}

bool cartesianAt(const QxNurbsCurve& curve, double u, Qx2DVector& out) {
    Qx4DPoint h;
    if (!curve.getPosition(u, h) || std::fabs(h.w) < 1e-12) {
        return false;
    }
    out = {h.x / h.w, h.y / h.w};
    return true;
}

// True when knots [l, l + d) exist and agree within the tolerance.
bool startsRun(const std::vector<double>& k, std::size_t l, int d, double tolerance) {
    if (l + static_cast<std::size_t>(d) > k.size()) {
        return false;
    }
    return k[l + d - 1] - k[l] < tolerance;
}

// Working copy of a curve being rebuilt: knots and homogeneous control points.
struct Work {
    // Kept so that knots.size() is points.size() + degree + 1; a key whose run starts at knot l
    // has its control point at l - 1.
    std::vector<double> knots;
    std::vector<Qx4DPoint> points;
};

Qx2DVector cartesianPoint(const Qx4DPoint& p) {
    return {p.x / p.w, p.y / p.w};
}

// Re-interpolates the curve between the keys whose knot runs start at `lower`
// and `upper` (cubic only), through the two keys' control points and the
// curve's points at the distinct knots between them, the point at u replaced
// by `replacement`. A key whose run holds degree + 1 knots is a jump: the
// rebuilt span starts at its later control point. The knots between the two
// runs are replaced by the interpolant's interior knots.
bool rebuildSpan(Work& work, const QxNurbsCurve& source, int d, std::size_t lower,
                 std::size_t upper, double u, const Qx2DVector& replacement) {
    // The point and knot counts below fit together for a cubic, and lower - 1 must be a valid
    // control point.
    if (d != 3 || lower < 1 || upper <= lower || upper > work.points.size()) {
        return false;
    }
    const std::vector<double>& k = work.knots;
    std::size_t run = 0;
    while (lower + run < k.size() && run <= static_cast<std::size_t>(d) &&
           k[lower + run] - k[lower] < runTolerance) {
        ++run;
    }
    const std::size_t jump = run > static_cast<std::size_t>(d) ? 1 : 0;
    // The last knot of the lower run; a jump has one more knot and so starts one further on.
    const std::size_t firstKnot = lower + d - 1 + jump;
    if (firstKnot >= upper) {
        return false;
    }
    std::vector<double> parameters;
    std::vector<Qx4DPoint> data;
    bool replaced = false;
    auto add = [&](double knot, Qx2DVector p) {
        // Replaced once at most, so two samples near u cannot both take the new point.
        if (!replaced && std::fabs(u - knot) < keyKnotTolerance) {
            p = replacement;
            replaced = true;
        }
        parameters.push_back(knot);
        data.emplace_back(p.x, p.y, 0.0, 1.0);
    };
    add(k[firstKnot], cartesianPoint(work.points[lower - 1 + jump]));
    for (std::size_t l = firstKnot + 1; l < upper; ++l) {
        if (k[l] - parameters.back() < 1e-12 || k[upper] - k[l] < 1e-12) {
            continue; // one point per distinct parameter
        }
        Qx2DVector p;
        if (!cartesianAt(source, k[l], p)) {
            return false;
        }
        add(k[l], p);
    }
    add(k[upper], cartesianPoint(work.points[upper - 1]));
    if (!replaced) {
        return false;
    }
    std::vector<Qx4DPoint> local;
    if (!interpolateWithParameters(local, parameters, data, false)) {
        return false;
    }
    // For knots 0 0 0 0 0.5 1 1 1 1 with lower 1, upper 5 and u 0.5, the samples are at 0, 0.5 and
    // 1. Four zeros, the interior 0.5 and four ones are joined again; these nine knots need five
    // points from the interpolation.
    std::vector<double> knots(k.begin(), k.begin() + (lower + d + jump));
    knots.insert(knots.end(), parameters.begin() + 1, parameters.end() - 1);
    knots.insert(knots.end(), k.begin() + upper, k.end());
    std::vector<Qx4DPoint> points(work.points.begin(), work.points.begin() + (lower - 1 + jump));
    points.insert(points.end(), local.begin(), local.end());
    points.insert(points.end(), work.points.begin() + upper, work.points.end());
    // Checked before work is changed, so a failed rebuild leaves it as it was.
    if (knots.size() != points.size() + d + 1) {
        return false;
    }
    work.knots = std::move(knots);
    work.points = std::move(points);
    return true;
}

// Passes over the interior control points until every time lies between its
// neighbours' times.
void makeTimesMonotonic(std::vector<Qx2DVector>& cartesian) {
    // The two end points are not moved. Times 0, 0.7, 0.6, 1 become 0, 0.3, 0.6, 1: 0.7 exceeds
    // its successor and takes the mean of 0 and 0.6. A correction can upset a neighbour, hence the
    // repeated passes; the limit ends the loop if they do not settle.
    for (int pass = 0; pass < monotonicPassLimit; ++pass) {
        bool changed = false;
        for (std::size_t i = 1; i + 1 < cartesian.size(); ++i) {
            const double before = cartesian[i - 1].x;
            const double after = cartesian[i + 1].x;
            if (cartesian[i].x < before || cartesian[i].x > after) {
                const double mean = 0.5 * (before + after);
                if (mean != cartesian[i].x) {
                    cartesian[i].x = mean;
                    changed = true;
                }
            }
        }
        if (!changed) {
            return;
        }
    }
}

// The weights are divided out and the curve gets weights of 1; with ascending control times it
// then cannot run backwards in time.
bool writeBack(QxBSplineCurve& curve, const Work& work, int d) {
    std::vector<Qx2DVector> cartesian;
    cartesian.reserve(work.points.size());
    for (const Qx4DPoint& p : work.points) {
        if (std::fabs(p.w) < 1e-12) {
            return false;
        }
        cartesian.push_back({p.x / p.w, p.y / p.w});
    }
    makeTimesMonotonic(cartesian);
    std::vector<Qx3DVector> points;
    points.reserve(cartesian.size());
    for (const Qx2DVector& p : cartesian) {
        points.emplace_back(p.x, p.y, 1.0);
    }
    return curve.init(d, std::move(points), work.knots, curve.isClosed());
}

// Key knot indices of a clamped knot vector: 1, every interior index starting
// a run of d equal knots, and count - d - 1.
std::vector<std::size_t> keyIndices(const std::vector<double>& k, int d) {
    std::vector<std::size_t> keys{1};
    const std::size_t last = k.size() - d - 1;
    for (std::size_t l = d + 1; l < last; ++l) {
        // The second test accepts just the first knot of a run, so four equal knots are not taken
        // for two keys. Knots 0 0 0 0 1 1 1 2 2 2 2 give keys 1, 4 and 7, whose control points are
        // 0, 3 and 6.
        if (startsRun(k, l, d, runTolerance) && k[l] - k[l - 1] >= runTolerance) {
            keys.push_back(l);
        }
    }
    keys.push_back(last);
    return keys;
}

bool setNewKey(QxBSplineCurve& curve, double u, double value, const Qx2DVector& at,
               int multiplicity) {
    const int d = curve.getDegree();
    QxNurbsCurve nurbs;
    if (!toNurbs(curve, nurbs)) {
        return false;
    }
    // Knot insertion keeps the shape, so the refined curve serves as the source.
    if (multiplicity == 0 && !insertKnot(nurbs, u, 1)) {
        return false;
    }
    const std::vector<double>& k = nurbs.getKnotVector();
    const std::vector<std::size_t> keys = keyIndices(k, d);
    std::size_t lower = 0;
    std::size_t upper = 0;
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        // Both comparisons are strict: a parameter at a key or outside the keys finds no span,
        // leaves upper at 0 and fails below.
        if (k[keys[i]] < u && k[keys[i + 1]] > u) {
            lower = keys[i];
            upper = keys[i + 1];
            break;
        }
    }
    if (upper == 0) {
        return false;
    }
    Work work{k, nurbs.getControlPoints()};
    if (!rebuildSpan(work, nurbs, d, lower, upper, u, {at.x, value})) {
        return false;
    }
    return writeBack(curve, work, d);
}

bool moveExistingKey(QxBSplineCurve& curve, double u, double value, const Qx2DVector& at) {
    const int d = curve.getDegree();
    QxNurbsCurve nurbs;
    if (!toNurbs(curve, nurbs)) {
        return false;
    }
    const std::vector<double>& k = nurbs.getKnotVector();
    const std::size_t count = k.size();
    std::size_t b = 0;
    for (std::size_t l = 1; l + d < count; ++l) {
        if (std::fabs(k[l] - u) < keyKnotTolerance) {
            b = l;
            break;
        }
    }
    if (b == 0) {
        return false;
    }
    // g and h become the runs of the previous and next keys, and stay at b where there is none.
    // Both searches begin a full run away, so that they do not overlap the key's own.
    std::size_t g = b;
    for (std::ptrdiff_t l = static_cast<std::ptrdiff_t>(b) - d; l >= 1; --l) {
        if (startsRun(k, static_cast<std::size_t>(l), d, keyKnotTolerance)) {
            g = static_cast<std::size_t>(l);
            break;
        }
    }
    std::size_t h = b;
    for (std::size_t l = b + d; l + d < count; ++l) {
        if (startsRun(k, l, d, keyKnotTolerance)) {
            h = l;
            break;
        }
    }
    const double t = at.x;
    const double delta = value - at.y;
    Work work{k, nurbs.getControlPoints()};
    auto timeOf = [&](std::size_t i) { return work.points[i].x / work.points[i].w; };
    auto raise = [&](std::size_t i, double amount) {
        work.points[i].y += amount * work.points[i].w;
    };

    Qx4DPoint& key = work.points[b - 1];
    key.y = value * key.w;
    // The span to the next key first: rebuilding it leaves the indices of
    // the earlier control points as they are.
    if (h != b) {
        // No knots between the keys means a single Bezier piece, whose inner points are raised by
        // a share that falls with time. With the key at time 1, inner times 4/3 and 5/3 and the
        // next key at 2, a delta of 0.6 raises them by 0.4 and 0.2. For nearly equal times the
        // shares go by index.
        if (h == b + d) {
            const double nextTime = timeOf(h - 1);
            const double span = nextTime - t;
            for (std::size_t i = b; i + 1 < h; ++i) {
                const double factor = std::fabs(span) < 1e-6
                                          ? 1.0 - static_cast<double>(i - (b - 1)) / d
                                          : (nextTime - timeOf(i)) / span;
                raise(i, delta * factor);
            }
        } else if (!rebuildSpan(work, nurbs, d, b, h, u, {t, value})) {
            return false;
        }
    }
    if (g != b) {
        // The mirror of the step above, with shares rising towards the key.
        if (g == b - d) {
            const double previousTime = timeOf(g - 1);
            const double span = t - previousTime;
            for (std::size_t i = g; i + 1 < b; ++i) {
                const double factor = std::fabs(span) < 1e-6 ? static_cast<double>(i - (g - 1)) / d
                                                             : (timeOf(i) - previousTime) / span;
                raise(i, delta * factor);
            }
        } else if (!rebuildSpan(work, nurbs, d, g, b, u, {t, value})) {
            return false;
        }
    }
    return writeBack(curve, work, d);
}

} // namespace

bool findParameterAtTime(const QxBSplineCurve& curve, double& parameter, float time) {
    const int d = curve.getDegree();
    if (d <= 0 || curve.getControlPointCount() == 0) {
        return false;
    }
    QxNurbsCurve nurbs;
    if (!toNurbs(curve, nurbs)) {
        return false;
    }
    double vmin = 1e9;
    double vmax = -1e9;
    for (const Qx3DVector& p : curve.getControlPoints()) {
        if (std::fabs(p.z) < 1e-12) {
            continue;
        }
        vmin = std::min(vmin, p.y / p.z);
        vmax = std::max(vmax, p.y / p.z);
    }
    const double t = time;
    // The control values bound the line, extended by 10 each way so that the crossing lies inside
    // it even for a constant curve.
    const Qx3DSegment line({t, vmin - 10.0, 0.0}, {t, vmax + 10.0, 0.0});
    double maxX = 0.0, maxY = 0.0, maxZ = 0.0, minX = 0.0, minY = 0.0, minZ = 0.0;
    nurbs.updateBoundingBox();
    nurbs.getBoundingBox(maxX, maxY, maxZ, minX, minY, minZ);
    constexpr double slack = 1e-9;
    if (t - maxX > slack || minX - t > slack || (vmin - 10.0) - maxY > slack ||
        minY - (vmax + 10.0) > slack) {
        return false;
    }
    const std::vector<double>& k = curve.getKnotVector();
    const std::size_t last = k.size() - d - 1;
    for (std::size_t s = d + 1; s <= last; ++s) {
        for (int j = 0; j < 2 * d; ++j) {
            // Starts at the centres of 2d equal parts of the span, 1/12, 3/12 up to 11/12 for a
            // cubic, because the refinement may fail from a given start. Spans are tried in
            // ascending order and the first success is returned.
            const double a = (j + 0.5) / (2.0 * d);
            double u = (1.0 - a) * k[s - 1] + a * k[s];
            if (refineCurveLineIntersection(line, nurbs, u)) {
                parameter = u;
                return true;
            }
        }
    }
    return false;
}

bool evaluateAnimationCurve(const QxBSplineCurve& curve, double& parameter, float time) {
    // Clamped first, unlike getValueAtTime, which fails for a time off the curve.
    return findParameterAtTime(curve, parameter, clampAnimationTime(time));
}

bool getValueAtTime(const QxBSplineCurve& curve, float time, Qx2DVector& point) {
    double u = 0.0;
    return findParameterAtTime(curve, u, time) && curve.getPosition2D(u, point);
}

bool setAnimationKey(QxBSplineCurve& curve, double parameter, double value) {
    const int d = curve.getDegree();
    Qx2DVector at;
    if (d <= 0 || !std::isfinite(value) || !curve.getPosition2D(parameter, at)) {
        return false;
    }
    int multiplicity = 0;
    // A run of d knots makes the curve pass through a control point, which is what a key is; the
    // clamped ends therefore count as keys too.
    for (double knot : curve.getKnotVector()) {
        if (std::fabs(knot - parameter) < keyKnotTolerance) {
            ++multiplicity;
        }
    }
    if (multiplicity < d) {
        return setNewKey(curve, parameter, value, at, multiplicity);
    }
    return moveExistingKey(curve, parameter, value, at);
}

void makeConstantAnimationCurve(QxBSplineCurve& curve, double value) {
    std::vector<Qx3DVector> points;
    for (int i = 0; i < 4; ++i) {
        // Evenly spaced times make time equal to the parameter over 0 to 1.
        points.emplace_back(i / 3.0, value, 1.0);
    }
    curve.init(3, std::move(points), {0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0}, false);
}
