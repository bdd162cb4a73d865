/*
 * Makes sharp joints smooth by moving control points only. One geometric step handles a joint and
 * its two neighbours; a line step feeds it through read and write callbacks, so the same code
 * serves a curve and the lines of a surface net. A surface is treated along u, then along v on the
 * changed net. Last come the points diagonal to crossings, which need the marks left by both
 * passes.
 */
#include "nurbs/QxCreaseSmoothing.h"

#include "geometry/Qx4DPoint.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"

#include <cmath>
#include <cstddef>
#include <functional>
#include <utility>

namespace {

// An index outside the vector reads as false.
bool bitAt(const std::vector<bool>& bits, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < bits.size() && bits[static_cast<std::size_t>(i)];
}

bool flagAt(const std::vector<std::uint8_t>& flags, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < flags.size() &&
           flags[static_cast<std::size_t>(i)] != 0;
}

// The % operator keeps the sign of the value: -1 % 5 is -1, which becomes 4 here.
int wrapped(int value, int modulus) {
    const int r = value % modulus;
    return r < 0 ? r + modulus : r;
}

Qx4DPoint weightedAs(const Qx3DPoint& p, double w) {
    return {p.x * w, p.y * w, p.z * w, w};
}

// Smooths the crease point at index q of a line of n points.
void smoothLinePoint(int q, int n, const std::function<Qx4DPoint(int)>& get,
                     const std::function<void(int, const Qx4DPoint&)>& set) {
    // Indices wrap for closed lines: with n = 6 the point at 0 has the neighbours 5 and 1. Only
    // the neighbours are written, each with its old weight; the crease point stays.
    const int iq = wrapped(q - 1, n);
    const int ir = wrapped(q + 1, n);
    const Qx4DPoint hq = get(iq);
    const Qx4DPoint hr = get(ir);
    Qx3DPoint pq = hq.to3DPoint();
    Qx3DPoint pr = hr.to3DPoint();
    if (!smoothCreasePoint(get(wrapped(q, n)).to3DPoint(), pq, pr))
        return;
    set(iq, weightedAs(pq, hq.w));
    set(ir, weightedAs(pr, hr.w));
}

// The neighbour line on the side whose line is flagged: +1 after, -1 before,
// 0 for none; `line` receives its index.
int flaggedSide(int i, int count, bool closed, const std::vector<std::uint8_t>& flags, int& line) {
    int after = i + 1;
    bool hasAfter = after < count;
    if (!hasAfter && closed) {
        after = 0;
        hasAfter = true;
    }
    int before = i - 1;
    bool hasBefore = before >= 0;
    if (!hasBefore && closed) {
        before = count - 1;
        hasBefore = true;
    }
    // The line after wins when both sides are flagged.
    if (hasAfter && flagAt(flags, after)) {
        line = after;
        return 1;
    }
    if (hasBefore && flagAt(flags, before)) {
        line = before;
        return -1;
    }
    return 0;
}

} // namespace

bool smoothCreasePoint(const Qx3DPoint& p, Qx3DPoint& q, Qx3DPoint& r) {
    const Qx3DPoint zero{0.0, 0.0, 0.0};
    Qx3DPoint t = q - p;
    Qx3DPoint u = r - p;
    const double lt = t.length();
    const double lu = u.length();
    if (t == zero || u == zero)
        return false;
    t.normalize();
    u.normalize();
    // The bound leaves about 0.01 radian to a straight angle. It also keeps t + u away from zero,
    // where the bisector would have no direction.
    if (Qx3DPoint::dot(t, u) < -0.99995)
        return false;
    Qx3DPoint v = Qx3DPoint::cross(t, u);
    // Legs folded onto each other span no plane, so the z axis stands in for the normal.
    if (v == zero)
        v = {0.0, 0.0, 1.0};
    const Qx3DPoint m = t + u;
    const Qx3DPoint direction = Qx3DPoint::cross(v, m).normalized();
    // Each point swings away from the other by the same angle. With p = (0, 0, 0), q = (1, 0, 0)
    // and r = (0, 2, 0) the direction is (-0.7071, 0.7071, 0), so q becomes (0.7071, -0.7071, 0)
    // and r becomes (-1.4142, 1.4142, 0).
    q = p - direction * lt;
    r = p + direction * lu;
    return true;
}

void smoothCurveCreases(QxNurbsCurve& curve, const std::vector<bool>& selected,
                        const std::vector<bool>& creased) {
    if (curve.isEmpty())
        return;
    const int p = curve.getDegree();
    const int n = static_cast<int>(curve.getControlPointCount());
    const bool closed = curve.isClosed();
    // Part points are the knots from index p on, repeats included. The cubic knots 0, 0, 0, 0, 1,
    // 1, 1, 2, 2, 2, 2 give 11 - 6 = 5 of them: 0, 1, 1, 1, 2.
    const int parts = static_cast<int>(curve.getKnotCount()) - 2 * p - (closed ? 1 : 0);
    if (static_cast<int>(creased.size()) < parts)
        return;
    const int s = static_cast<int>(selected.size());
    const auto get = [&curve](int i) {
        Qx4DPoint point;
        curve.getControlPoint(point, static_cast<unsigned>(i));
        return point;
    };
    const auto set = [&curve](int i, const Qx4DPoint& point) {
        curve.setControlPoint(point, static_cast<unsigned>(i));
    };
    for (int i = 0; i < s; ++i) {
        if (!closed && (i == 0 || i == s - 1))
            continue;
        if (!bitAt(selected, i) || !bitAt(creased, i))
            continue;
        // A knot repeated p times, with its first copy at knot index p + i, makes the curve pass
        // through control point p + i - 1. In the cubic example i = 1 gives point 3 of 0 to 6.
        smoothLinePoint(p + i - 1, n, get, set);
        i += p - 1; // the other copies of the same knot
    }
    curve.updateBoundingBox();
}

void smoothSurfaceCreases(QxNurbsSurface& surface, const std::vector<bool>& selectedU,
                          const std::vector<bool>& selectedV, const std::vector<bool>& creasedU,
                          const std::vector<bool>& creasedV,
                          const std::vector<std::uint8_t>& rowFlagsU,
                          const std::vector<std::uint8_t>& rowFlagsV) {
    if (surface.isEmpty())
        return;
    const int countU = surface.getControlPointCount(1);
    const int countV = surface.getControlPointCount(2);
    std::vector<bool> smoothedU(static_cast<std::size_t>(countU), false);
    std::vector<bool> smoothedV(static_cast<std::size_t>(countV), false);

    for (const int d : {1, 2}) {
        const std::vector<bool>& selected = d == 1 ? selectedU : selectedV;
        const std::vector<bool>& creased = d == 1 ? creasedU : creasedV;
        std::vector<bool>& smoothed = d == 1 ? smoothedU : smoothedV;
        const int p = surface.getDegree(d);
        const bool closed = surface.isClosed(d);
        const int n = surface.getControlPointCount(d);
        const int across = surface.getControlPointCount(d == 1 ? 2 : 1);
        const int parts = static_cast<int>(surface.getKnotVector(d).size()) - 2 * p - (closed ? 1 : 0);
        for (int i = 0; i < parts; ++i) {
            if (!closed && (i == 0 || i == parts - 1))
                continue;
            if (!bitAt(selected, i) || !bitAt(creased, i))
                continue;
            const int q = wrapped(p + i - 1, n);
            // The mark tells that the line was treated, even if smoothLinePoint left some of its
            // neighbours alone.
            smoothed[static_cast<std::size_t>(q)] = true;
            for (int j = 0; j < across; ++j) {
                const auto point = [d, j](int k) {
                    return d == 1 ? std::pair<unsigned, unsigned>(static_cast<unsigned>(k), static_cast<unsigned>(j))
                                  : std::pair<unsigned, unsigned>(static_cast<unsigned>(j), static_cast<unsigned>(k));
                };
                smoothLinePoint(
                    q, n,
                    [&](int k) {
                        Qx4DPoint out;
                        const auto [a, b] = point(k);
                        surface.getControlPoint(a, b, out);
                        return out;
                    },
                    [&](int k, const Qx4DPoint& value) {
                        const auto [a, b] = point(k);
                        surface.setControlPoint(a, b, value);
                    });
            }
            i += p - 1;
        }
    }

    // The crossings of smoothed lines of both directions.
    const bool closedU = surface.isClosed(1);
    const bool closedV = surface.isClosed(2);
    const auto cartesianAt = [&surface](int u, int v) {
        Qx3DPoint out;
        surface.getControlPoint3D(static_cast<unsigned>(u), static_cast<unsigned>(v), out);
        return out;
    };
    for (int i = 0; i < countV; ++i) {
        int e = 0;
        if (flaggedSide(i, countV, closedV, rowFlagsV, e) == 0 ||
            !smoothedV[static_cast<std::size_t>(e)])
            continue;
        for (int j = 0; j < countU; ++j) {
            int c = 0;
            if (flaggedSide(j, countU, closedU, rowFlagsU, c) == 0 ||
                !smoothedU[static_cast<std::size_t>(c)])
                continue;
            const Qx3DPoint a = cartesianAt(c, i);
            const Qx3DPoint b = cartesianAt(j, e);
            const Qx3DPoint corner = cartesianAt(c, e);
            // A neighbour lying on the corner leaves no parallelogram to complete.
            if (corner == a || corner == b)
                continue;
            // After both passes a and b lie beside the corner on the two crossing lines, and their
            // sum puts the diagonal point into the plane they span with it. Corner (0, 0, 0), a =
            // (0, 1, 0) and b = (1, 0, 1) give (1, 1, 1).
            const Qx3DPoint g = a + b - corner;
            if (g == cartesianAt(j, i))
                continue;
            Qx4DPoint old;
            surface.getControlPoint(static_cast<unsigned>(j), static_cast<unsigned>(i), old);
            surface.setControlPoint(static_cast<unsigned>(j), static_cast<unsigned>(i),
                                    weightedAs(g, old.w));
        }
    }
    surface.updateBoundingBox();
}
