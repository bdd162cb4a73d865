/*
 * Finds the closest surface point for many query points at once. projectPointsOntoSurface samples
 * the surface at its knot spans, makes each grid cell with four valid corners a QxSurfacePatchItem
 * in a box tree, and runs one nearest search per point. Measuring a cell means walking over the
 * surface in squaredDistance, which leaves its best hit in that point's QxSurfaceQueryRecord; the
 * parameters returned come from this record, not from the item the tree names. A walk that does
 * not settle uses the boundary curves instead. The tree, items and boundary curves are complete
 * before the parallel loop starts and are shared by its threads, while each point has its own
 * record.
 */
#include "nurbs/QxSurfaceProjection.h"
#include "geometry/QxParallelWork.h"

#include "geometry/QxBoxTree.h"
#include "geometry/QxParallelFor.h"
#include "nurbs/QxClosestPoint.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

struct Range {
    double start = 0.0;
    double end = 0.0;
    bool closed = false;
    double length() const { return end - start; }
    // Closed directions wrap across the seam, open ones clamp.
    double into(double t) const {
        // The remainder brings back overshoots of more than one period. On a closed [0, 1], t =
        // -0.25 gives 1 - 0.25 = 0.75 and t = 2.25 gives 0 + fmod(1.25, 1) = 0.25; on an open one
        // the same values become 0 and 1.
        if (t < start) {
            return closed ? end - std::fmod(start - t, length()) : start;
        }
        if (t > end) {
            return closed ? start + std::fmod(t - end, length()) : end;
        }
        return t;
    }
};

// On false the start and end in range must not be used; both callers stop there.
bool directionRange(const QxNurbsSurface& surface, int direction, Range& range) {
    range.closed = surface.isClosed(direction);
    return surface.getParameterRange(range.start, range.end, direction);
}

// Sample parameters of one direction: p per non-empty span of the range,
// then the range end.
std::vector<double> directionSamples(const std::vector<double>& knots, int degree, double start,
                                     double end) {
    std::vector<double> samples;
    const int count = static_cast<int>(knots.size());
    int last = -1;
    for (int i = 0; i < count; ++i) {
        // The comparison is exact, so start and end have to be knot values themselves. Taking the
        // first knot equal to end and the last earlier one equal to start leaves out the repeated
        // knots at both ends. If either is missing, first stays -1 and the result is empty.
        if (knots[i] == end) {
            last = i;
            break;
        }
    }
    int first = -1;
    for (int i = 0; i < last; ++i) {
        if (knots[i] == start) {
            first = i;
        }
    }
    if (first < 0 || degree <= 0) {
        return samples;
    }
    for (int k = first; k < last; ++k) {
        if (knots[k] == knots[k + 1]) {
            continue;
        }
        // Knots 0 0 0 0.5 1 1 1 at degree 2 over [0, 1] give first = 2 and last = 4, a step of
        // 0.25 in both spans, and the samples 0, 0.25, 0.5, 0.75 and, appended after the loop, 1.
        // Each span leaves out its own end, so no sample occurs twice.
        const double step = (knots[k + 1] - knots[k]) / degree;
        for (int i = 0; i < degree; ++i) {
            samples.push_back(knots[k] + i * step);
        }
    }
    if (!samples.empty()) {
        samples.push_back(end);
    }
    return samples;
}

void report(QxSurfaceQueryRecord* record, double& result, double u, double v,
            const Qx3DPoint& point, double squaredDistance) {
    // The cell's own result is set even when the record already holds something nearer: the tree
    // gets this cell's distance, the record keeps the best over all cells measured for the point.
    result = squaredDistance;
    if (record && squaredDistance < record->bestSquaredDistance) {
        record->bestSquaredDistance = squaredDistance;
        record->bestPoint = point;
        record->bestU = u;
        record->bestV = v;
    }
}

} // namespace

// The four boundary curves of the control net in the fallback's order: first
// and last row (along u), first and last column (along v). A curve is absent
// where the other direction is closed.
struct QxSurfaceBoundaryCurves {
    explicit QxSurfaceBoundaryCurves(const QxNurbsSurface& surface) {
        const int nu = surface.getControlPointCount(1);
        const int nv = surface.getControlPointCount(2);
        const std::vector<Qx4DPoint>& grid = surface.getControlPoints();
        // A control net smaller than its counts leaves all four curves absent, and the fallback
        // then yields +infinity.
        if (nu <= 0 || nv <= 0 || grid.size() < static_cast<std::size_t>(nu) * nv) {
            return;
        }
        auto make = [&](int slot, int direction, int fixed) {
            const bool alongU = direction == 1;
            const int n = alongU ? nu : nv;
            std::vector<Qx4DPoint> points;
            points.reserve(n);
            for (int k = 0; k < n; ++k) {
                // The net stores u fastest, so a row is contiguous and a column strides by nu.
                // With nu = 4, row 1 is entries 4 to 7 and column 1 is entries 1, 5, 9 and so on.
                points.push_back(alongU ? grid[k + nu * fixed] : grid[fixed + nu * k]);
            }
            QxNurbsCurve curve;
            // The seam stays where the surface has it, so that the curve's
            // parameters are the surface's.
            if (curve.init(surface.getDegree(direction), surface.getKnotVector(direction),
                           std::move(points), surface.isClosed(direction), false)) {
                curves[slot] = std::move(curve);
            }
        };
        if (!surface.isClosed(2)) {
            make(0, 1, 0);
            make(1, 1, nv - 1);
        }
        if (!surface.isClosed(1)) {
            make(2, 2, 0);
            make(3, 2, nu - 1);
        }
    }

    std::array<std::optional<QxNurbsCurve>, 4> curves;
};

double QxSurfacePatchItem::squaredDistance(const double& x, const double& y, const double& z,
                                           void* context) const {
    // The cast is unchecked: context has to be null or a QxSurfaceQueryRecord. With null only the
    // distance is returned and the fallback is computed anew on each call.
    auto* record = static_cast<QxSurfaceQueryRecord*>(context);
    double result = infinity;
    Range ru;
    Range rv;
    if (!surface_ || surface_->isEmpty() || !directionRange(*surface_, 1, ru) ||
        !directionRange(*surface_, 2, rv)) {
        return result;
    }
    const Qx3DPoint p(x, y, z);
    // The cell only supplies the starting parameters. The walk may leave it and end anywhere on
    // the surface, so neighbouring cells can reach the same point.
    double u = midU_;
    double v = midV_;
    double previousU = infinity;
    double previousV = infinity;
    for (int step = 0; step < 30; ++step) {
        // d[l * 3 + k]: k-th derivative along u, l-th along v.
        Qx3DPoint d[9];
        // Every break in this loop leads to the boundary fallback with result still +infinity,
        // because each report inside the loop is followed by a return. Using up the 30 steps ends
        // the same way.
        if (!surface_->getDerivatives3D(d, u, v, 2)) {
            break;
        }
        const Qx3DPoint& s = d[0];
        const Qx3DPoint& su = d[1];
        const Qx3DPoint& suu = d[2];
        const Qx3DPoint& sv = d[3];
        const Qx3DPoint& suv = d[4];
        const Qx3DPoint& svv = d[6];
        const Qx3DPoint r = s - p;
        const double distance = r.length();
        if (distance <= 1e-6) {
            report(record, result, u, v, s, distance * distance);
            return result;
        }
        // Accepts s when the offset r is perpendicular to both tangents. Dividing by both lengths
        // makes this a bound of 1e-6 on the cosine, independent of the parametrization's speed.
        if (std::fabs(Qx3DPoint::dot(su, r)) <= 1e-6 * su.length() * distance &&
            std::fabs(Qx3DPoint::dot(sv, r)) <= 1e-6 * sv.length() * distance) {
            report(record, result, u, v, s, distance * distance);
            return result;
        }
        const Qx3DPoint cross = Qx3DPoint::cross(su, sv);
        const double crossLength = cross.length();
        // Parallel or vanishing tangents, as at a pole, give no normal to work with. The negated
        // test also catches NaN.
        if (!(crossLength > 0.0)) {
            break;
        }
        const Qx3DPoint n = cross * (1.0 / crossLength);
        // The part of r that lies in the tangent plane. Since r runs from p to s, rt points away
        // from p, which is why the step's sign is settled only further down.
        const Qx3DPoint rt = r - n * Qx3DPoint::dot(r, n);

        // Delta_u Su + Delta_v Sv = rt on the two coordinates that the normal
        // leaves best conditioned.
        const double an[3] = {std::fabs(n.x), std::fabs(n.y), std::fabs(n.z)};
        // Drops the axis on which the normal is largest: n = (0.9, 0.1, 0.4) solves in y and z, n
        // = (0, 0, 1) keeps x and y. The determinant is then, up to sign, crossLength times that
        // largest component, so it cannot vanish merely because the tangent plane stands upright.
        int i0 = 0;
        int i1 = 1;
        if (an[0] > an[1] && an[0] > an[2]) {
            i0 = 1;
            i1 = 2;
        } else if (an[1] > an[2]) {
            i0 = 0;
            i1 = 2;
        }
        auto comp = [](const Qx3DPoint& q, int i) { return i == 0 ? q.x : (i == 1 ? q.y : q.z); };
        const double det = comp(su, i0) * comp(sv, i1) - comp(sv, i0) * comp(su, i1);
        if (std::fabs(det) < 1e-12) {
            break;
        }
        const double du = (comp(rt, i0) * comp(sv, i1) - comp(sv, i0) * comp(rt, i1)) / det;
        const double dv = (comp(su, i0) * comp(rt, i1) - comp(rt, i0) * comp(su, i1)) / det;
        const Qx3DPoint delta = su * du + sv * dv;
        const double deltaLength = delta.length();
        if (!(deltaLength > 0.0)) {
            // No tangential offset left: the point lies on the normal here.
            report(record, result, u, v, s, distance * distance);
            return result;
        }
        // Normal curvature along delta: second fundamental form over the first. It is signed,
        // positive when the surface bends towards n. The denominator is the squared length of
        // delta, which the check above keeps from being zero.
        const double kappa =
            (du * du * Qx3DPoint::dot(suu, n) + 2.0 * du * dv * Qx3DPoint::dot(suv, n) +
             dv * dv * Qx3DPoint::dot(svv, n)) /
            (du * du * su.squaredLength() + 2.0 * du * dv * Qx3DPoint::dot(su, sv) +
             dv * dv * sv.squaredLength());

        // Foot point of P on the normal-section circle, or on the straight
        // line along delta.
        const Qx3DPoint direction = delta * (1.0 / deltaLength);
        const Qx3DPoint straightFoot = s + direction * Qx3DPoint::dot(p - s, direction);
        Qx3DPoint foot = straightFoot;
        // On the straight line the foot is s moved back by rt, so factor is about 1 and, after the
        // sign change below, the step is simply (-du, -dv). Nearly flat directions keep this
        // value, as 1 / kappa would become huge.
        double factor = (straightFoot - s).length() / deltaLength;
        if (std::fabs(kappa) > 1e-5) {
            const double rho = 1.0 / kappa;
            const double cubed = deltaLength * deltaLength * deltaLength;
            if (rho <= 1e8 && cubed <= 1e8) {
                // rho keeps the sign of kappa, so the centre falls on the side to which the
                // surface bends. Scaling toPoint needs the plain radius, hence the absolute value
                // there.
                const Qx3DPoint centre = s + n * rho;
                const Qx3DPoint toPoint = p - centre;
                const double reach = toPoint.length();
                if (reach > 0.0) {
                    foot = centre + toPoint * (std::fabs(rho) / reach);
                    // Along s + t * delta the surface leaves the tangent by t² / 2 * kappa *
                    // deltaLength² to second order. The cross product of delta with foot - s
                    // therefore has length t² / 2 * kappa * deltaLength³, and solving for t gives
                    // this root.
                    factor = std::sqrt(std::fabs(2.0 * Qx3DPoint::cross(delta, foot - s).length() /
                                                 (cubed * kappa)));
                }
            }
        }
        if (factor * deltaLength <= 1e-6) {
            report(record, result, u, v, s, distance * distance);
            return result;
        }
        // The root and the length ratio give only the size of the step. This restores its
        // direction: negative whenever the foot lies opposite to delta.
        if (Qx3DPoint::dot(delta, foot - s) < 0.0) {
            factor = -factor;
        }
        const double nextU = ru.into(u + factor * du);
        const double nextV = rv.into(v + factor * dv);
        // Measured after wrapping or clamping, so a step pushed against an open border counts as
        // no movement. On [0, 1] with u = 1, a target of 1.2 clamps to 1, and if v stands still
        // too, the border point is accepted.
        if (sv.length() * std::fabs(nextV - v) + su.length() * std::fabs(nextU - u) < 1e-6) {
            Qx3DPoint at = s;
            surface_->getPosition3D(nextU, nextV, at);
            report(record, result, nextU, nextV, at, distance * distance);
            return result;
        }
        // Back at the parameters of the step before: the steps oscillate.
        if (std::fabs(nextU - previousU) < 1e-12 && std::fabs(nextV - previousV) < 1e-12) {
            break;
        }
        previousU = u;
        previousV = v;
        u = nextU;
        v = nextV;
    }

    // Fallback: the boundary curves of the control net. Its reports reach the
    // record the first time; later cells only need the value.
    if (record && record->fallbackResult >= 0.0) {
        // A stored +infinity also passes this test, so a fallback that found nothing is not tried
        // again for the same point.
        return record->fallbackResult;
    }
    std::optional<QxSurfaceBoundaryCurves> own;
    const QxSurfaceBoundaryCurves* boundary = boundary_;
    // The local curves live in own, which has to outlast the loop below.
    if (!boundary) {
        own.emplace(*surface_);
        boundary = &*own;
    }
    for (int k = 0; k < 4; ++k) {
        const std::optional<QxNurbsCurve>& curve = boundary->curves[k];
        double t = 0.0;
        Qx3DPoint c;
        if (!curve || !closestPointOnCurve(t, p, *curve) || !curve->getPosition3D(t, c)) {
            continue;
        }
        const double d = (c - p).squaredLength();
        if (d < result) {
            // t is the parameter along the curve; the other one is the fixed border value. Curves
            // 0 and 1 run along u at v = start and v = end, curves 2 and 3 along v at u = start
            // and u = end.
            const double cu = k == 0 || k == 1 ? t : (k == 2 ? ru.start : ru.end);
            const double cv = k == 2 || k == 3 ? t : (k == 0 ? rv.start : rv.end);
            report(record, result, cu, cv, c, d);
        }
    }
    if (record) {
        record->fallbackResult = result;
    }
    return result;
}

void projectPointsOntoSurface(std::vector<double>& u, std::vector<double>& v,
                              std::vector<bool>& found, const std::vector<Qx3DPoint>& points,
                              const QxNurbsSurface& surface) {
    u.clear();
    v.clear();
    found.clear();
    Range ru;
    Range rv;
    if (surface.isEmpty() || !directionRange(surface, 1, ru) || !directionRange(surface, 2, rv)) {
        // The outputs stay empty here whatever the number of points, so callers must check their
        // size before indexing.
        return;
    }
    const std::vector<double> us =
        directionSamples(surface.getKnotVector(1), surface.getDegree(1), ru.start, ru.end);
    const std::vector<double> vs =
        directionSamples(surface.getKnotVector(2), surface.getDegree(2), rv.start, rv.end);
    const std::size_t nu = us.size();
    const std::size_t nv = vs.size();

    // Grid of surface points, row j for v sample j.
    std::vector<Qx3DPoint> grid(nu * nv);
    // Samples that cannot be evaluated stay marked 0. They are kept out of the bounds, and cells
    // touching them are left out below.
    std::vector<char> valid(nu * nv, 0);
    double hi[3] = {-infinity, -infinity, -infinity};
    double lo[3] = {infinity, infinity, infinity};
    for (std::size_t j = 0; j < nv; ++j) {
        for (std::size_t i = 0; i < nu; ++i) {
            Qx3DPoint& g = grid[j * nu + i];
            if (!surface.getPosition3D(us[i], vs[j], g)) {
                continue;
            }
            valid[j * nu + i] = 1;
            const double c[3] = {g.x, g.y, g.z};
            for (int k = 0; k < 3; ++k) {
                hi[k] = std::max(hi[k], c[k]);
                lo[k] = std::min(lo[k], c[k]);
            }
        }
    }
    for (int k = 0; k < 3; ++k) {
        // Doubles the padded box about its centre: 0 to 1 becomes about -0.50002 to 1.50002. A
        // flat direction still gets some width. With no valid sample the bounds stay inverted
        // infinities, which anyCell detects.
        const double extent = (hi[k] + 1e-5) - (lo[k] - 1e-5);
        hi[k] += 1e-5 + 0.5 * extent;
        lo[k] -= 1e-5 + 0.5 * extent;
    }

    const QxSurfaceBoundaryCurves boundary(surface);
    std::vector<QxSurfacePatchItem> items;
    const bool anyCell = nu > 1 && nv > 1 && hi[0] >= lo[0];
    std::optional<QxBoxTree<const QxSurfacePatchItem*>> tree;
    if (anyCell) {
        tree.emplace(static_cast<float>(lo[0]), static_cast<float>(lo[1]),
                     static_cast<float>(lo[2]), static_cast<float>(hi[0]),
                     static_cast<float>(hi[1]), static_cast<float>(hi[2]));
        // The tree stores the addresses of these items, so the vector must not reallocate while it
        // is being filled; the reserve covers the largest possible number of cells.
        items.reserve((nu - 1) * (nv - 1));
        for (std::size_t j = 1; j < nv; ++j) {
            for (std::size_t i = 1; i < nu; ++i) {
                const std::size_t corners[4] = {(j - 1) * nu + i - 1, (j - 1) * nu + i,
                                                j * nu + i - 1, j * nu + i};
                // An item's box lists the maxima first and the minima second, the reverse of the
                // tree's constructor arguments above.
                std::array<double, 6> box{-infinity, -infinity, -infinity,
                                          infinity,  infinity,  infinity};
                bool complete = true;
                for (std::size_t c : corners) {
                    if (!valid[c]) {
                        complete = false;
                        break;
                    }
                    const double g[3] = {grid[c].x, grid[c].y, grid[c].z};
                    for (int k = 0; k < 3; ++k) {
                        box[k] = std::max(box[k], g[k]);
                        box[3 + k] = std::min(box[3 + k], g[k]);
                    }
                }
                if (!complete) {
                    continue;
                }
                items.emplace_back((us[i - 1] + us[i]) / 2.0, (vs[j - 1] + vs[j]) / 2.0, &surface,
                                   &boundary);
                tree->insertItem(box, &items.back());
            }
        }
        // Comes after the last insertion and before the first findNearest.
        tree->setSearchEnabled(true);
    }

    const int count = static_cast<int>(points.size());
    u.assign(points.size(), 0.0);
    v.assign(points.size(), 0.0);
    // Bytes, not the caller's bits: the threads must not share words.
    std::vector<char> hits(points.size(), 0);
    if (tree) {
        QxParallelFor::each(count, count >= QxParallelWork::kHeavyItems, [&](int i) {
            // fallbackResult is left to its default of -1, so the fallback counts as not yet
            // computed for this point. Keeping the record local to the iteration is what allows
            // the loop to run in parallel.
            QxSurfaceQueryRecord record{infinity, Qx3DPoint(), 0.0, 0.0};
            double radius = infinity;
            const QxSurfacePatchItem* item = nullptr;
            const Qx3DPoint& q = points[i];
            tree->findNearest(radius, item, q.x, q.y, q.z, &record, 1e-6);
            u[i] = record.bestU;
            v[i] = record.bestV;
            // A point for which nothing was reported still has +infinity here and keeps u = v = 0.
            hits[i] = record.bestSquaredDistance != infinity ? 1 : 0;
        });
    }
    found.assign(points.size(), false);
    for (std::size_t i = 0; i < hits.size(); ++i) {
        found[i] = hits[i] != 0;
    }
}
