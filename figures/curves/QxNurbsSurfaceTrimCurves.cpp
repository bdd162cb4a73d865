#include "figures/curves/QxNurbsSurfaceTrimCurves.h"
#include "geometry/QxParallelWork.h"

#include "geometry/Qx3DTMatrix.h"
#include "geometry/QxParallelFor.h"
#include "geometry/QxPointIndex2D.h"
#include "nurbs/QxCurveFitting.h"
#include "nurbs/QxCurveSampling.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"
#include "nurbs/QxSurfaceProjection.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

// Parameters this close to an end of a closed range lie on its seam; points
// this close to an end of a collapsed edge lie on the pole.
constexpr double seamDistance = 0.001;
// Relative end-matching tolerance of the parameter ranges.
constexpr double gapFraction = 0.0005;
// An edge whose control net fits in a box this small is a pole.
constexpr double collapsedEdge = 1e-6;
constexpr double singularExtent = 1e-9;

constexpr std::uint8_t seamU = 1;
constexpr std::uint8_t seamV = 2;

struct Range {
    double start = 0.0;
    double end = 0.0;
    double length() const { return end - start; }
    bool nearStart(double x) const { return std::fabs(x - start) < seamDistance; }
    bool nearEnd(double x) const { return std::fabs(x - end) < seamDistance; }
    bool onSeam(double x) const { return nearStart(x) || nearEnd(x); }
    // The other end of the range, for a parameter on the seam.
    double mirror(double x) const { return nearStart(x) ? end : start; }
};

// The valid range of one direction: knot[degree] .. knot[count - degree - 1].
Range validRange(const QxNurbsSurface& surface, int direction) {
    const std::vector<double>& knots = surface.getKnotVector(direction);
    const int p = surface.getDegree(direction);
    const int count = static_cast<int>(knots.size());
    Range r;
    if (p >= 0 && count - p - 1 >= p && count - p - 1 < count) {
        r.start = knots[static_cast<std::size_t>(p)];
        r.end = knots[static_cast<std::size_t>(count - p - 1)];
    }
    return r;
}

// One curve's parameter polyline and the seam flags of its points.
struct ParameterPolyline {
    std::vector<Qx2DVector> points;
    std::vector<std::uint8_t> flags;
};

struct SurfaceFrame {
    const QxNurbsSurface* surface = nullptr;
    Range u;
    Range v;
    bool closedU = false;
    bool closedV = false;
    // Collapsed edges: v = v min, v = v max, u = u min, u = u max.
    bool poleVMin = false;
    bool poleVMax = false;
    bool poleUMin = false;
    bool poleUMax = false;

    std::uint8_t seamFlags(const Qx2DVector& p) const {
        std::uint8_t f = 0;
        if (closedU && u.onSeam(p.x))
            f |= seamU;
        if (closedV && v.onSeam(p.y))
            f |= seamV;
        return f;
    }
    bool onCollapsedU(double x) const {
        return (poleUMin && u.nearStart(x)) || (poleUMax && u.nearEnd(x));
    }
    bool onCollapsedV(double y) const {
        return (poleVMin && v.nearStart(y)) || (poleVMax && v.nearEnd(y));
    }
};

// The translation to the box minimum, then a scaling of the largest side to 1
// (no scaling for a box of one point).
Qx3DTMatrix normalisingMatrix(const QxNurbsSurface& surface) {
    double maxX = 0, maxY = 0, maxZ = 0, minX = 0, minY = 0, minZ = 0;
    surface.getBoundingBox(maxX, maxY, maxZ, minX, minY, minZ);
    const double extent = std::max({maxX - minX, maxY - minY, maxZ - minZ});
    const double s = extent < singularExtent ? 1.0 : 1.0 / extent;
    const double values[16] = {s,   0.0, 0.0, -minX * s, 0.0, s,   0.0, -minY * s,
                               0.0, 0.0, s,   -minZ * s, 0.0, 0.0, 0.0, 1.0};
    return Qx3DTMatrix(values);
}

// The control net's edge row (alongU: the row of v index `line`, with the u
// knots) or column, as a curve; true when it fits in a tiny box.
bool isCollapsedEdge(const QxNurbsSurface& surface, bool alongU, int line) {
    const int direction = alongU ? 1 : 2;
    const int nu = surface.getControlPointCount(1);
    const int count = surface.getControlPointCount(direction);
    const std::vector<Qx4DPoint>& grid = surface.getControlPoints();
    std::vector<Qx4DPoint> points;
    points.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        const int index = alongU ? k + nu * line : line + nu * k;
        points.push_back(grid[static_cast<std::size_t>(index)]);
    }
    QxNurbsCurve edge;
    if (!edge.init(surface.getDegree(direction), surface.getKnotVector(direction),
                   std::move(points), surface.isClosed(direction), false))
        return false;
    edge.updateBoundingBox();
    double maxX = 0, maxY = 0, maxZ = 0, minX = 0, minY = 0, minZ = 0;
    edge.getBoundingBox(maxX, maxY, maxZ, minX, minY, minZ);
    return maxX - minX < collapsedEdge && maxY - minY < collapsedEdge &&
           maxZ - minZ < collapsedEdge;
}

void detectPoles(SurfaceFrame& frame) {
    const QxNurbsSurface& s = *frame.surface;
    const int nu = s.getControlPointCount(1);
    const int nv = s.getControlPointCount(2);
    if (nu <= 0 || nv <= 0 || static_cast<int>(s.getControlPoints().size()) < nu * nv)
        return;
    frame.poleVMin = isCollapsedEdge(s, true, 0);
    frame.poleVMax = isCollapsedEdge(s, true, nv - 1);
    frame.poleUMin = isCollapsedEdge(s, false, 0);
    frame.poleUMax = isCollapsedEdge(s, false, nu - 1);
}

// A point on a pole takes the parameter along the pole from its neighbour
// (the previous point, the next one for the first).
void repairPoles(const SurfaceFrame& frame, ParameterPolyline& line) {
    const std::size_t n = line.points.size();
    if (n < 2)
        return;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t from = i == 0 ? 1 : i - 1;
        Qx2DVector& p = line.points[i];
        if (frame.onCollapsedU(p.x)) {
            p.y = line.points[from].y;
            line.flags[i] = line.flags[from];
        } else if (frame.onCollapsedV(p.y)) {
            p.x = line.points[from].x;
            line.flags[i] = line.flags[from];
        }
    }
}

// Carries runs of seam points across the seam from their unflagged side, then
// keeps consecutive points within half a period of each other, so a curve
// that crosses the seam stays one continuous polyline (leaving the range on
// one side) instead of jumping by the period.
void seamPass(const QxNurbsSurface& surface, ParameterPolyline& line) {
    const int n = static_cast<int>(line.points.size());
    for (int i = 1; i < n; ++i) {
        if (line.flags[i] != 0 && line.flags[i - 1] == 0) {
            alignPeriodicParameter(surface, line.points[i], line.points[i - 1]);
            line.flags[i] = 0;
        }
    }
    for (int i = n - 2; i >= 0; --i) {
        if (line.flags[i] != 0 && line.flags[i + 1] == 0) {
            alignPeriodicParameter(surface, line.points[i], line.points[i + 1]);
            line.flags[i] = 0;
        }
    }
    for (int i = 1; i < n; ++i)
        alignPeriodicParameter(surface, line.points[i], line.points[i - 1]);
}

// Links curve ends that meet in parameter space: flagged ends through their
// mirror images across the seam take the partner's parameters, unflagged
// pairs meet at their midpoint.
void closeGaps(const SurfaceFrame& frame, std::vector<ParameterPolyline>& lines) {
    const double du = gapFraction * frame.u.length();
    const double dv = gapFraction * frame.v.length();
    const int endCount = 2 * static_cast<int>(lines.size());
    auto pointOf = [&](int e) -> Qx2DVector& {
        ParameterPolyline& line = lines[static_cast<std::size_t>(e / 2)];
        return e % 2 == 0 ? line.points.front() : line.points.back();
    };
    auto flagOf = [&](int e) -> std::uint8_t& {
        ParameterPolyline& line = lines[static_cast<std::size_t>(e / 2)];
        return e % 2 == 0 ? line.flags.front() : line.flags.back();
    };
    auto exists = [&](int e) { return !lines[static_cast<std::size_t>(e / 2)].points.empty(); };

    QxPointIndex2D<int> index;
    std::vector<Qx2DVector> entered(static_cast<std::size_t>(endCount));
    for (int e = 0; e < endCount; ++e) {
        if (!exists(e))
            continue;
        entered[static_cast<std::size_t>(e)] = pointOf(e);
        index.insert(pointOf(e).x, pointOf(e).y, e);
    }

    std::vector<int> found;
    std::vector<Qx2DVector> positions;
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<int> link(static_cast<std::size_t>(endCount), -1);
        for (int e = 0; e < endCount; ++e) {
            if (!exists(e) || link[static_cast<std::size_t>(e)] != -1)
                continue;
            const Qx2DVector p = pointOf(e);
            const std::uint8_t flags = flagOf(e);
            positions.assign(1, p);
            const Qx2DVector mirrored(frame.u.mirror(p.x), frame.v.mirror(p.y));
            if (flags & seamU)
                positions.emplace_back(mirrored.x, p.y);
            if (flags & seamV)
                positions.emplace_back(p.x, mirrored.y);
            if ((flags & seamU) && (flags & seamV))
                positions.push_back(mirrored);
            found.clear();
            for (const Qx2DVector& q : positions)
                index.collectInBox(found, q.x + du, q.y + dv, q.x - du, q.y - dv);
            if (found.size() < (flags == 0 ? 2u : 1u))
                continue;
            int partner = -1;
            double best = 0.0;
            for (const int c : found) {
                if (c == e || link[static_cast<std::size_t>(c)] != -1 || flagOf(c) != 0)
                    continue;
                const Qx2DVector& q = pointOf(c);
                const double d = (q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y);
                if (partner < 0 || d < best) {
                    partner = c;
                    best = d;
                }
            }
            if (partner < 0)
                continue;
            link[static_cast<std::size_t>(e)] = partner;
            link[static_cast<std::size_t>(partner)] = e;
            for (const int r : {e, partner}) {
                const Qx2DVector& at = entered[static_cast<std::size_t>(r)];
                index.removeNear(at.x, at.y, r);
            }
            Qx2DVector& other = pointOf(partner);
            if (flags != 0) {
                flagOf(e) = 0;
                pointOf(e) = other;
            } else {
                const Qx2DVector mid((p.x + other.x) * 0.5, (p.y + other.y) * 0.5);
                pointOf(e) = mid;
                other = mid;
            }
        }
        for (ParameterPolyline& line : lines)
            seamPass(*frame.surface, line);
    }
}

} // namespace

void alignPeriodicParameter(const QxNurbsSurface& surface, Qx2DVector& p,
                            const Qx2DVector& reference) {
    const auto align = [](double& x, double r, double period) {
        const double shifted = r < x ? x - period : x + period;
        if (std::fabs(shifted - r) < std::fabs(x - r))
            x = shifted;
    };
    if (surface.isClosed(1))
        align(p.x, reference.x, validRange(surface, 1).length());
    if (surface.isClosed(2))
        align(p.y, reference.y, validRange(surface, 2).length());
}

void projectTrimCurvesToParameterSpace(
    std::vector<std::unique_ptr<QxBSplineCurve>>& parameterCurves, const QxNurbsSurface& surface,
    const std::vector<const QxNurbsCurve*>& curves, int angleDivisor) {
    if (curves.empty() || (!parameterCurves.empty() && parameterCurves.front()))
        return;
    parameterCurves.resize(curves.size());
    if (surface.isEmpty() || angleDivisor == 0)
        return;

    // Work on copies scaled into the unit box, so the fixed tolerances of the
    // projection and the pole test mean the same for every model size.
    QxNurbsSurface normalised(surface);
    normalised.updateBoundingBox();
    const Qx3DTMatrix m = normalisingMatrix(normalised);
    normalised.transform(m);
    const int curveCount = static_cast<int>(curves.size());
    std::vector<QxNurbsCurve> normalisedCurves(curves.size());
    for (int k = 0; k < curveCount; ++k) {
        if (curves[static_cast<std::size_t>(k)] != nullptr) {
            normalisedCurves[static_cast<std::size_t>(k)] = *curves[static_cast<std::size_t>(k)];
            normalisedCurves[static_cast<std::size_t>(k)].transform(m);
        }
    }

    SurfaceFrame frame;
    frame.surface = &normalised;
    frame.u = validRange(normalised, 1);
    frame.v = validRange(normalised, 2);
    frame.closedU = normalised.isClosed(1);
    frame.closedV = normalised.isClosed(2);
    const double fitTolerance =
        std::min(gapFraction * frame.u.length(), gapFraction * frame.v.length());
    detectPoles(frame);

    const double angle = std::numbers::pi / angleDivisor - 1e-5;
    std::vector<std::vector<Qx3DPoint>> samples(curves.size());
    QxParallelFor::each(curveCount, curveCount >= QxParallelWork::kHeavyItems, [&](int k) {
        std::vector<double> parameters;
        sampleNurbsCurveByAngle(normalisedCurves[static_cast<std::size_t>(k)],
                                samples[static_cast<std::size_t>(k)], parameters, angle);
    });

    std::vector<Qx3DPoint> all;
    for (const auto& s : samples)
        all.insert(all.end(), s.begin(), s.end());
    std::vector<double> us;
    std::vector<double> vs;
    std::vector<bool> found;
    projectPointsOntoSurface(us, vs, found, all, normalised);
    if (us.size() != all.size() || vs.size() != all.size())
        return;

    std::vector<ParameterPolyline> lines(curves.size());
    std::size_t next = 0;
    for (std::size_t k = 0; k < curves.size(); ++k) {
        ParameterPolyline& line = lines[k];
        const std::size_t n = samples[k].size();
        line.points.reserve(n);
        line.flags.reserve(n);
        for (std::size_t i = 0; i < n; ++i, ++next) {
            line.points.emplace_back(us[next], vs[next]);
            line.flags.push_back(frame.seamFlags(line.points.back()));
        }
    }
    samples.clear();

    if (frame.poleVMin || frame.poleVMax || frame.poleUMin || frame.poleUMax) {
        for (ParameterPolyline& line : lines)
            repairPoles(frame, line);
    }
    for (ParameterPolyline& line : lines)
        seamPass(normalised, line);
    closeGaps(frame, lines);

    QxParallelFor::each(curveCount, curveCount >= QxParallelWork::kHeavyItems, [&](int k) {
        auto fitted = std::make_unique<QxBSplineCurve>();
        if (fitBSplineToPoints(*fitted, lines[static_cast<std::size_t>(k)].points, fitTolerance))
            parameterCurves[static_cast<std::size_t>(k)] = std::move(fitted);
        lines[static_cast<std::size_t>(k)].points = {};
    });
}
