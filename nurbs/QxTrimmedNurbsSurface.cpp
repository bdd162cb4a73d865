/*
 * Stores a surface's trim curves and tessellates the trimmed surface into triangles with
 * positions, normals and parameters. The curves live in three parallel arrays that the add methods
 * grow together. tessellateTrimmedNurbsSurface samples three control net curves per direction for
 * a parameter grid, has prepareTrimLoops make the loops, and scales both into a plane of roughly
 * square cells. There points are merged, segments noded and the polygons triangulated; the result
 * is mapped back to (u, v) before the surface is evaluated at each vertex. Loop points stay ahead
 * of grid points so that segment indices keep their meaning.
 */
#include "nurbs/QxTrimmedNurbsSurface.h"
#include "geometry/QxParallelWork.h"

#include "geometry/QxGeometricQueries.h"
#include "geometry/QxMeshTopology2D.h"
#include "geometry/QxParallelFor.h"
#include "geometry/QxPointIndex2D.h"
#include "geometry/QxPolygonTriangulation.h"
#include "geometry/QxQuadTree.h"
#include "nurbs/QxCurveSampling.h"
#include "nurbs/QxSegmentNoding.h"
#include "nurbs/QxTrimLoops.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <utility>

namespace {

// The tessellation's value of pi.
constexpr double tessellationPi = 3.14159265358979;

// Width of the plane the triangulation works in, where a grid cell is roughly
// square.
constexpr double normalisedWidth = 100.0;

// Takes the room in all three arrays before anything is appended. The later push_backs then cannot
// fail part way and leave arrays of different length, which would break the index the three share.
void reserveOneMore(std::vector<std::unique_ptr<QxBSplineCurve>>& a,
                    std::vector<std::unique_ptr<QxNurbsCurve>>& b, std::vector<std::uint8_t>& c) {
    a.reserve(a.size() + 1);
    b.reserve(b.size() + 1);
    c.reserve(c.size() + 1);
}

// The union of the cached boxes of the parameter curves (a curve without
// points counts as (0, 0)), widened by 1e-6; the parameter range when there
// is no parameter curve. Order: max u, max v, min u, min v.
std::array<double, 4> trimBox(const QxTrimmedNurbsSurface& trimmed, double uMin, double uMax,
                              double vMin, double vMax) {
    // Starts inverted, so that the first curve's box replaces every side.
    std::array<double, 4> box{-emptyBoxValue, -emptyBoxValue, emptyBoxValue, emptyBoxValue};
    bool any = false;
    for (std::size_t i = 0; i < trimmed.getCurveCount(); ++i) {
        const QxBSplineCurve* curve = trimmed.getParameterCurve(i);
        // Curves given only in space add nothing here; if there are other curves, the box comes
        // from those alone.
        if (curve == nullptr) {
            continue;
        }
        double ax = 0.0, ay = 0.0, ix = 0.0, iy = 0.0;
        curve->getBoundingBox2D(ax, ay, ix, iy);
        box = {std::max(box[0], ax), std::max(box[1], ay), std::min(box[2], ix),
               std::min(box[3], iy)};
        any = true;
    }
    if (!any) {
        return {uMax, vMax, uMin, vMin};
    }
    return {box[0] + 1e-6, box[1] + 1e-6, box[2] - 1e-6, box[3] - 1e-6};
}

// Row j (u direction) or column i (v direction) of the control net as a curve.
QxNurbsCurve netCurve(const QxNurbsSurface& surface, int direction, int line) {
    const int nU = surface.getControlPointCount(1);
    const int count = surface.getControlPointCount(direction);
    const std::vector<Qx4DPoint>& grid = surface.getControlPoints();
    std::vector<Qx4DPoint> points(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        // The grid stores u fastest. With nU = 12, point 2 of column 3 is at 3 + 12 · 2 = 27.
        points[k] = direction == 1 ? grid[static_cast<std::size_t>(k) + nU * line]
                                   : grid[static_cast<std::size_t>(line) + nU * k];
    }
    QxNurbsCurve curve;
    curve.init(surface.getDegree(direction), surface.getKnotVector(direction), std::move(points),
               surface.isClosed(direction), true);
    return curve;
}

// A domain edge is collapsed when its boundary curve's box is below 1e-6 on
// every axis (a curve without points counts as collapsed).
bool isCollapsed(const QxNurbsCurve& curve) {
    double ax = 0.0, ay = 0.0, az = 0.0, ix = 0.0, iy = 0.0, iz = 0.0;
    curve.getBoundingBox(ax, ay, az, ix, iy, iz);
    return ax - ix < 1e-6 && ay - iy < 1e-6 && az - iz < 1e-6;
}

// Drops the grid points that lie on a loop segment (isPointOnSegment2D within
// tol3). A quadtree of the segments' acceptance boxes limits the tests.
std::vector<Qx2DVector> gridPointsOffLoops(const std::vector<Qx2DVector>& grid,
                                           const std::vector<Qx2DVector>& loopPoints,
                                           const std::vector<std::int32_t>& starts,
                                           const std::vector<std::int32_t>& ends, double tol3) {
    if (starts.empty()) {
        return grid;
    }
    // The normalised grid spans about [0, 100] on both axes; the root grows
    // for loops beyond it.
    QxQuadTree<std::int32_t> tree(-1.0f, -1.0f, 101.0f, 101.0f);
    for (std::size_t k = 0; k < starts.size(); ++k) {
        const Qx2DVector& a = loopPoints[starts[k]];
        const Qx2DVector& b = loopPoints[ends[k]];
        const Qx2DVector d = b - a;
        // isPointOnSegment2D accepts up to tol3 from the line and up to
        // |d| tol3 in parameter beyond the ends; the box holds all of it, with
        // room for single-precision rounding.
        const double w =
            tol3 * ((d.x * d.x + d.y * d.y) + 1.5) + 1e-3 +
            1e-6 * std::max({std::fabs(a.x), std::fabs(a.y), std::fabs(b.x), std::fabs(b.y)});
        // A segment from (0, 0) to (2, 0) with tol3 = 0.01 is widened by 0.01 · 5.5 + 0.001, about
        // 0.056, on each side. Too small a box would hide the segment from the exact test below
        // and leave a grid point on the loop.
        tree.insert(static_cast<float>(std::max(a.x, b.x) + w),
                    static_cast<float>(std::max(a.y, b.y) + w),
                    static_cast<float>(std::min(a.x, b.x) - w),
                    static_cast<float>(std::min(a.y, b.y) - w), static_cast<std::int32_t>(k));
    }
    std::vector<Qx2DVector> kept;
    kept.reserve(grid.size());
    std::vector<std::int32_t> near;
    for (const Qx2DVector& p : grid) {
        near.clear();
        const float x = static_cast<float>(p.x);
        const float y = static_cast<float>(p.y);
        tree.query(near, x, y, x, y, 2);
        const bool onLoop = std::any_of(near.begin(), near.end(), [&](std::int32_t k) {
            const Qx2DVector& a = loopPoints[starts[k]];
            const Qx2DVector& b = loopPoints[ends[k]];
            double t = 0.0;
            return isPointOnSegment2D(a.x, a.y, b.x, b.y, p.x, p.y, tol3, t);
        });
        if (!onLoop) {
            kept.push_back(p);
        }
    }
    return kept;
}

// The payload of the single stored point near p; false for none or several.
bool resolveMergedPoint(const QxPointIndex2D<std::int32_t>& index, const Qx2DVector& p,
                        std::vector<std::int32_t>& scratch, std::int32_t& out) {
    scratch.clear();
    index.collectPointsNear(p.x, p.y, scratch);
    // Two near points would leave it open which one is meant, so that counts as failure too. It
    // can happen: a point may lie within reach of two stored points that are not near each other.
    if (scratch.size() != 1) {
        return false;
    }
    out = scratch.front();
    return true;
}

} // namespace

void QxTrimmedNurbsSurface::addParameterCurve(const QxBSplineCurve& curve) {
    // The copy is made first, so a failed allocation leaves the arrays as they were.
    auto copy = std::make_unique<QxBSplineCurve>(curve);
    reserveOneMore(parameterCurves_, spaceCurves_, kinds_);
    parameterCurves_.push_back(std::move(copy));
    // The null keeps this curve's index the same in all three arrays; the kind tells which pointer
    // to use.
    spaceCurves_.push_back(nullptr);
    kinds_.push_back(ParameterCurveOnly);
}

void QxTrimmedNurbsSurface::addSpaceCurve(const QxNurbsCurve& curve) {
    auto copy = std::make_unique<QxNurbsCurve>(curve);
    reserveOneMore(parameterCurves_, spaceCurves_, kinds_);
    parameterCurves_.push_back(nullptr);
    spaceCurves_.push_back(std::move(copy));
    kinds_.push_back(SpaceCurveOnly);
}

void QxTrimmedNurbsSurface::addCurvePair(const QxBSplineCurve& parameterCurve,
                                         const QxNurbsCurve& spaceCurve) {
    auto planar = std::make_unique<QxBSplineCurve>(parameterCurve);
    auto space = std::make_unique<QxNurbsCurve>(spaceCurve);
    reserveOneMore(parameterCurves_, spaceCurves_, kinds_);
    parameterCurves_.push_back(std::move(planar));
    spaceCurves_.push_back(std::move(space));
    kinds_.push_back(BothCurves);
}

void mergeCoincidentPoints(const std::vector<Qx2DVector>& points,
                           const std::vector<std::int32_t>& starts,
                           const std::vector<std::int32_t>& ends, std::vector<Qx2DVector>& merged,
                           std::vector<std::int32_t>& mergedStarts,
                           std::vector<std::int32_t>& mergedEnds, std::vector<std::int32_t>& ids) {
    // The outputs are cleared before the inputs are read, so an output must not be the same vector
    // as an input.
    merged.clear();
    mergedStarts.clear();
    mergedEnds.clear();
    ids.clear();
    QxPointIndex2D<std::int32_t> index;
    std::vector<std::int32_t> near;
    for (const Qx2DVector& p : points) {
        near.clear();
        // The first of several near points wins and keeps its coordinates; later ones are left
        // out. As the loop points come first in the tessellation, a grid point never displaces
        // one.
        if (!index.collectPointsNear(p.x, p.y, near)) {
            index.insert(p.x, p.y, static_cast<std::int32_t>(merged.size()));
            merged.push_back(p);
        }
    }
    // Every segment is remapped; one whose end does not resolve is dropped
    // alone, so that the others still name the right points.
    for (std::size_t k = 0; k < starts.size(); ++k) {
        std::int32_t s = 0;
        std::int32_t e = 0;
        if (resolveMergedPoint(index, points[starts[k]], near, s) &&
            resolveMergedPoint(index, points[ends[k]], near, e)) {
            mergedStarts.push_back(s);
            mergedEnds.push_back(e);
            // The id is the segment's old position: if segment 1 of 0, 1, 2 is dropped, ids holds
            // 0, 2.
            ids.push_back(static_cast<std::int32_t>(k));
        }
    }
}

// Works in place as offset plus factor times coordinate. With offset 2 and factor 0.01, a
// normalised x of 50 becomes 2.5. The tessellation passes the reciprocal scales here, and does so
// before the vertices are collected, so that they come out as (u, v).
void mapPlanarMeshVertices(double a, double b, double c, double d, QxMeshTopology2D& topology) {
    for (QxMeshVertex* v = topology.firstVertex; v != nullptr; v = v->next) {
        Qx2DVector& p = vertexPosition(v);
        p.x = a + c * p.x;
        p.y = b + d * p.y;
    }
}

// Each failing check comes before the outputs are written, so a false result leaves the caller's
// vectors untouched.
bool tessellateTrimmedNurbsSurface(
    const QxTrimmedNurbsSurface& trimmed, std::vector<Qx3DPoint>& positions,
    std::vector<Qx3DPoint>& normals, std::vector<Qx2DVector>& parameters,
    std::vector<std::int32_t>& corners0, std::vector<std::int32_t>& corners1,
    std::vector<std::int32_t>& corners2, std::uint32_t count1, std::uint32_t count2) {
    // 1. Checks and the trim box.
    if (count1 < 1 || count2 < 1) {
        return false;
    }
    const QxNurbsSurface& surface = trimmed.getSurface();
    double uMin = 0.0, uMax = 0.0, vMin = 0.0, vMax = 0.0;
    if (surface.isEmpty() || !surface.getParameterRange(uMin, uMax, 1) ||
        !surface.getParameterRange(vMin, vMax, 2)) {
        return false;
    }
    const double du = uMax - uMin;
    const double dv = vMax - vMin;
    // Negated so that a NaN range fails too; the ranges are divisors in the normalisation.
    if (!(du > 0.0) || !(dv > 0.0)) {
        return false;
    }
    // Used only to size the tolerances for joining loose ends, which so follow the trimmed region
    // when there are parameter curves.
    const std::array<double, 4> box = trimBox(trimmed, uMin, uMax, vMin, vMax);

    // 2. Iso-curves of the control net and the collapsed edges.
    const int nU = surface.getControlPointCount(1);
    const int nV = surface.getControlPointCount(2);
    // The first, middle and last line of the net stand in for the surface's shape in each
    // direction; the outer two also tell whether an edge is collapsed.
    const std::array<QxNurbsCurve, 3> rows = {
        netCurve(surface, 1, 0), netCurve(surface, 1, (nV - 1) / 2), netCurve(surface, 1, nV - 1)};
    const std::array<QxNurbsCurve, 3> columns = {
        netCurve(surface, 2, 0), netCurve(surface, 2, (nU - 1) / 2), netCurve(surface, 2, nU - 1)};

    // 3. The adaptive parameter grid: interior points and the four corners.
    const double alpha = tessellationPi / count2 - 1e-5;
    std::vector<Qx3DPoint> ignored;
    std::vector<double> samples;
    auto unionOfSamples = [&](const std::array<QxNurbsCurve, 3>& curves) {
        // The set sorts the parameters of the three curves and drops exact repeats, so a bend seen
        // by one curve refines the grid across the whole surface.
        std::set<double> all;
        for (const QxNurbsCurve& c : curves) {
            sampleNurbsCurveByAngle(c, ignored, samples, alpha);
            all.insert(samples.begin(), samples.end());
        }
        return std::vector<double>(all.begin(), all.end());
    };
    const std::vector<double> uSamples = unionOfSamples(rows);
    const std::vector<double> vSamples = unionOfSamples(columns);
    // At least one interval per direction is needed, as the interval counts become scale factors
    // whose reciprocals are taken later.
    if (uSamples.size() < 2 || vSamples.size() < 2) {
        return false;
    }
    std::vector<Qx2DVector> grid;
    for (std::size_t i = 0; i < vSamples.size(); ++i) {
        const bool outerV = i == 0 || i + 1 == vSamples.size();
        for (std::size_t j = 0; j < uSamples.size(); ++j) {
            const bool outerU = j == 0 || j + 1 == uSamples.size();
            // True inside (neither is outer) and at the corners (both are). Of 4 × 4 samples this
            // keeps 4 inner points and 4 corners and drops the 8 others on the border.
            if (outerV == outerU) {
                grid.emplace_back(uSamples[j], vSamples[i]);
            }
        }
    }

    // 4. Trim loops.
    QxTrimLoopSettings settings;
    settings.uMin = uMin;
    settings.uMax = uMax;
    settings.vMin = vMin;
    settings.vMax = vMax;
    settings.closedU = surface.isClosed(1);
    settings.closedV = surface.isClosed(2);
    settings.tolU = 0.002 * (box[0] - box[2]);
    settings.tolV = 0.002 * (box[1] - box[3]);
    // alpha is a little below π / count2: a count of 18 gives about 0.1745 rad or 10 degrees, so
    // the cosine limit is about 0.985. The grid and the trim curves thus share one angle limit.
    settings.cosAngle = std::cos(alpha);
    settings.sampleCount = count2;
    settings.poleVMin = isCollapsed(rows[0]);
    settings.poleVMax = isCollapsed(rows[2]);
    settings.poleUMin = isCollapsed(columns[0]);
    settings.poleUMax = isCollapsed(columns[2]);
    std::vector<Qx2DVector> loopPoints;
    std::vector<std::int32_t> loopStarts;
    std::vector<std::int32_t> loopEnds;
    prepareTrimLoops(trimmed, settings, loopPoints, loopStarts, loopEnds);

    // 5. Normalisation.
    const double mU = static_cast<double>(uSamples.size() - 1);
    const double mV = static_cast<double>(vSamples.size() - 1);
    const double m = std::max(mU, mV);
    // Scales by the average cell size: 10 intervals in u and 5 in v give spans of 100 and 50, so a
    // cell is about 10 by 10.
    const double sx = mU * (normalisedWidth / du) / m;
    const double sy = mV * (normalisedWidth / dv) / m;
    double x0 = emptyBoxValue;
    double y0 = emptyBoxValue;
    for (const Qx2DVector& p : grid) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
    }
    auto normalise = [&](Qx2DVector& p) { p = Qx2DVector((p.x - x0) * sx, (p.y - y0) * sy); };
    std::for_each(grid.begin(), grid.end(), normalise);
    std::for_each(loopPoints.begin(), loopPoints.end(), normalise);

    // 6. Grid points on loops are dropped; loop points come first.
    double ax = 0.0, ay = 0.0, az = 0.0, ix = 0.0, iy = 0.0, iz = 0.0;
    surface.getBoundingBox(ax, ay, az, ix, iy, iz);
    const double tol3 = 1e-4 * std::max({ax - ix, ay - iy, az - iz});
    // Loop points go in front so that loopStarts and loopEnds still index them after the grid
    // points are appended.
    std::vector<Qx2DVector> all = loopPoints;
    {
        const std::vector<Qx2DVector> kept =
            gridPointsOffLoops(grid, loopPoints, loopStarts, loopEnds, tol3);
        all.insert(all.end(), kept.begin(), kept.end());
    }

    // 7. Coincident points merged.
    std::vector<Qx2DVector> points;
    std::vector<std::int32_t> starts;
    std::vector<std::int32_t> ends;
    std::vector<std::int32_t> ids;
    // Comes before noding, so that segments which met in merely close points now share an index.
    mergeCoincidentPoints(all, loopStarts, loopEnds, points, starts, ends, ids);

    // 8. Noding.
    nodePlanarSegments(points, starts, ends, ids);

    // 9. Triangulation with the outside removed, back to (u, v).
    std::vector<Qx2DVector> vertices;
    std::vector<std::int32_t> c0, c1, c2;
    {
        QxMeshTopology2D topology;
        triangulatePolygons(points, topology, starts, ends, ids, true, true);
        mapPlanarMeshVertices(x0, y0, 1.0 / sx, 1.0 / sy, topology);
        std::vector<std::int32_t> m0, m1, m2;
        collectMarkedTriangles(vertices, topology, c0, c1, c2, m0, m1, m2);
    }

    // 10. Surface evaluation per vertex.
    std::vector<Qx3DPoint> outPositions(vertices.size());
    std::vector<Qx3DPoint> outNormals(vertices.size());
    const auto vertexCount = static_cast<std::ptrdiff_t>(vertices.size());
    // The output vectors already have their full size and each call writes only its own slots, so
    // the calls need no lock between them.
    QxParallelFor::each(vertexCount, vertexCount >= QxParallelWork::kEvaluationItems, [&](std::ptrdiff_t i) {
        const double u = vertices[i].x;
        const double v = vertices[i].y;
        Qx3DPoint position;
        Qx3DPoint normal;
        surface.getPositionAndNormal(u, v, position, normal);
        // A degenerate normal (at a pole, say) is taken 0.001 away instead.
        const double retries[4][2] = {{0.001, 0.0}, {-0.001, 0.0}, {0.0, 0.001}, {0.0, -0.001}};
        // Stops at the first offset that gives a nonzero normal; if all four fail, the normal
        // stays zero. The position remains the one at (u, v) itself.
        for (int r = 0; r < 4 && normal == Qx3DPoint(); ++r) {
            Qx3DPoint other;
            surface.getPositionAndNormal(u + retries[r][0], v + retries[r][1], other, normal);
        }
        outPositions[i] = position;
        outNormals[i] = normal;
    });

    // 11. Output.
    positions = std::move(outPositions);
    normals = std::move(outNormals);
    parameters = std::move(vertices);
    corners0 = std::move(c0);
    corners1 = std::move(c1);
    corners2 = std::move(c2);
    return true;
}
