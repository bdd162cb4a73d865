/*
 * Turns parameter curves into separate rational Bezier segments with boxes and caches the result
 * on the figure. Each curve is raised to Bezier form by knot insertion, cut into groups of degree
 * + 1 points that share their end points, normalised and appended; the chain is then checked as a
 * whole for loose ends. getTrimRegion builds the region on its first call and returns the cached
 * one while it is set.
 */
#include "figures/curves/QxTrimRegion.h"

#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "geometry/QxGeometryConstants.h"
#include "geometry/QxPointIndex2D.h"
#include "nurbs/QxBSplineCurve.h"
#include "nurbs/QxKnotInsertion.h"
#include "nurbs/QxNurbsSurface.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();
// Below this weight a parameter control point is read unweighted.
constexpr double tinyWeight = 1e-8;

// Maps a parameter to [0, 1] over a range; an empty range maps by offset only.
struct Normaliser {
    double start = 0.0;
    double scale = 1.0;

    // A range of 2 to 6 gives scale 0.25, so 5 maps to 0.75; the fallback scale of 1 avoids a
    // division by zero.
    Normaliser(double a, double b) : start(a), scale(b - a > 0.0 ? 1.0 / (b - a) : 1.0) {}
    double operator()(double value) const { return (value - start) * scale; }
};

struct Box {
    // Starts inverted, so that the first grow sets all four sides.
    double maxU = -infinity;
    double maxV = -infinity;
    double minU = infinity;
    double minV = infinity;

    void grow(double s, double t) {
        maxU = std::max(maxU, s);
        maxV = std::max(maxV, t);
        minU = std::min(minU, s);
        minV = std::min(minV, t);
    }
};

void appendSegment(QxTrimRegion& region, const Box& box, std::vector<Qx3DPoint> points) {
    // The five lists are extended together, which keeps index k the same segment in each.
    region.segmentMaxU.push_back(static_cast<float>(box.maxU));
    region.segmentMaxV.push_back(static_cast<float>(box.maxV));
    region.segmentMinU.push_back(static_cast<float>(box.minU));
    region.segmentMinV.push_back(static_cast<float>(box.minV));
    region.segments.push_back(std::move(points));
}

// Raises every interior knot to multiplicity p, so that each span is one
// rational Bezier piece.
QxBSplineCurve bezierForm(const QxBSplineCurve& curve) {
    QxBSplineCurve copy(curve);
    const int p = curve.getDegree();
    const std::vector<double>& knots = curve.getKnotVector();
    const int count = static_cast<int>(knots.size());
    // The loop reads the knots of the original, so insertions into the copy do not shift its
    // indices. For an open cubic with knots 0 0 0 0 1 2 2 2 2, i runs over 4 and 5: the 1 gets two
    // more copies, the end value is already full, and 5 points become 7.
    const int last = count - p + (curve.isClosed() ? 1 : 0) - 1;
    for (int i = p + 1; i <= last && i < count; ++i) {
        const double t = knots[static_cast<std::size_t>(i)];
        if (i > p + 1 && t == knots[static_cast<std::size_t>(i - 1)])
            continue; // one visit per distinct value
        const int m = curve.getKnotMultiplicity(t);
        if (m < p)
            insertBSplineKnot(copy, t, p - m);
    }
    return copy;
}

void addCurveSegments(QxTrimRegion& region, const QxBSplineCurve& curve, const Normaliser& su,
                      const Normaliser& sv) {
    const int p = curve.getDegree();
    if (p < 1 || curve.getControlPointCount() == 0)
        return;
    const QxBSplineCurve bezier = bezierForm(curve);
    const std::vector<Qx3DVector>& points = bezier.getControlPoints();
    const int n = static_cast<int>(points.size());
    if (n == 0)
        return;
    const bool closed = bezier.isClosed();
    // Open: 7 cubic points give pieces starting at 0 and 3. Closed: the last piece wraps round, so
    // 6 cubic points give the pieces 2 3 4 5 and 5 0 1 2.
    const int limit = closed ? n : n - 1;
    const int offset = closed ? p - 1 : 0;
    for (int b = 0; b < limit; b += p) {
        Box box;
        std::vector<Qx3DPoint> segment;
        segment.reserve(static_cast<std::size_t>(p + 1));
        for (int k = 0; k <= p; ++k) {
            const Qx3DVector& cp = points[static_cast<std::size_t>((offset + b + k) % n)];
            const double w = cp.z;
            // Control points are homogeneous, so the weight is divided out before normalising,
            // whose offset applies to plain coordinates, and multiplied back in afterwards.
            const bool weighted = std::fabs(w) > tinyWeight;
            const double s = su(weighted ? cp.x / w : cp.x);
            const double t = sv(weighted ? cp.y / w : cp.y);
            box.grow(s, t);
            segment.emplace_back(w * s, w * t, w);
        }
        appendSegment(region, box, std::move(segment));
        region.maxU = std::max(region.maxU, static_cast<float>(box.maxU));
        region.maxV = std::max(region.maxV, static_cast<float>(box.maxV));
        region.minU = std::min(region.minU, static_cast<float>(box.minU));
        region.minV = std::min(region.minV, static_cast<float>(box.minV));
    }
}

// A straight segment between the two loose ends of an open chain, when there
// are exactly two.
void closeOpenChain(QxTrimRegion& region, const std::vector<const QxBSplineCurve*>& curves,
                    const Normaliser& su, const Normaliser& sv) {
    struct End {
        double x;
        double y;
    };
    std::vector<End> ends;
    QxPointIndex2D<int> index;
    for (std::size_t k = 0; k < curves.size(); ++k) {
        const QxBSplineCurve* curve = curves[k];
        if (curve == nullptr || curve->getControlPointCount() == 0)
            continue;
        const std::vector<Qx3DVector>& points = curve->getControlPoints();
        const int id = 2 * static_cast<int>(k);
        index.insert(points.front().x, points.front().y, id);
        ends.push_back({points.front().x, points.front().y});
        index.insert(points.back().x, points.back().y, id + 1);
        ends.push_back({points.back().x, points.back().y});
    }
    std::vector<End> dangling;
    std::vector<int> found;
    for (const End& e : ends) {
        found.clear();
        index.collectInBox(found, e.x + geometricTolerance, e.y + geometricTolerance,
                           e.x - geometricTolerance, e.y - geometricTolerance);
        // The search also finds the end itself, so 2 hits mean a joined pair; one hit, or a
        // meeting of three or more, counts as dangling.
        if (found.size() != 2)
            dangling.push_back(e);
    }
    if (dangling.size() != 2)
        return;
    const Qx3DPoint p0(su(dangling[0].x), sv(dangling[0].y), 1.0);
    const Qx3DPoint p1(su(dangling[1].x), sv(dangling[1].y), 1.0);
    Box box;
    box.grow(p0.x, p0.y);
    box.grow(p1.x, p1.y);
    // Control points at the thirds make a cubic that runs straight from p0 to p1 at even speed:
    // from 0 to 3 they are 0, 1, 2, 3.
    std::vector<Qx3DPoint> segment{p0, (2.0 * p0 + p1) * (1.0 / 3.0), (p0 + 2.0 * p1) * (1.0 / 3.0),
                                   p1};
    appendSegment(region, box, std::move(segment));
}

} // namespace

std::unique_ptr<QxTrimRegion> buildTrimRegion(const QxNurbsSurface& surface,
                                              const std::vector<const QxBSplineCurve*>& curves) {
    auto region = std::make_unique<QxTrimRegion>();
    double ua = 0.0;
    double ub = 1.0;
    double va = 0.0;
    double vb = 1.0;
    // Direction 1 is u and 2 is v.
    surface.getParameterRange(ua, ub, 1);
    surface.getParameterRange(va, vb, 2);
    const Normaliser su(ua, ub);
    const Normaliser sv(va, vb);
    for (const QxBSplineCurve* curve : curves) {
        if (curve != nullptr)
            addCurveSegments(*region, *curve, su, sv);
    }
    // Needs all curves at once, since the end of one curve may be joined to an end of another.
    closeOpenChain(*region, curves, su, sv);
    return region;
}

void QxTrimRegionDeleter::operator()(QxTrimRegion* region) const {
    delete region;
}

QxTrimRegion* QxNurbsSurfaceFigure::getTrimRegion() {
    if (trimRegion)
        return trimRegion.get();
    std::vector<const QxBSplineCurve*> curves;
    curves.reserve(trimParameterCurves.size());
    for (const auto& curve : trimParameterCurves)
        curves.push_back(curve.get());
    const QxNurbsSurface* surface = getSurface();
    // Without a surface an empty region is cached, so the result is not null. The figure keeps
    // ownership and callers get a borrowed pointer.
    std::unique_ptr<QxTrimRegion> built =
        surface != nullptr ? buildTrimRegion(*surface, curves) : std::make_unique<QxTrimRegion>();
    trimRegion.reset(built.release());
    return trimRegion.get();
}
