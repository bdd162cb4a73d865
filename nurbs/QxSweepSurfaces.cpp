/*
 * Sweeps a section curve or a single point along a path and builds the resulting NURBS surface,
 * curve or segment list. Inputs are first brought into a QxSweepCurveForm with Cartesian points
 * and separate weights, or into a QxSweepCurvePath that adds the control polygon. sweepStations
 * then places each section point at every corner of the path, and the builders put the weights
 * back and lay the stations out as control rows. Chains of segments become cubic pieces, whereas a
 * curve path passes on its own degree and weights. Whether the result is closed is decided by
 * comparing its first and last control rows, not by the flag of the path.
 */
#include "nurbs/QxSweepSurfaces.h"

#include "geometry/Qx4DPoint.h"
#include "geometry/QxPointList.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"

#include <cmath>
#include <cstddef>

namespace {

constexpr double sweepThird = 0.3333333333333333;
constexpr double sweepKnotStep = 0.25;
// Applied to weighted coordinates and to w itself, so the distance it allows in space depends on
// the weight: at w = 2 it is 2.5e-5.
constexpr double sweepRowTolerance = 5e-5;
constexpr double sweepPointTolerance = 1e-7;
constexpr double sweepMinimumSpan = 0.1;

bool sweepSamePoint(const Qx3DPoint& a, const Qx3DPoint& b) {
    return std::fabs(a.x - b.x) < sweepPointTolerance && std::fabs(a.y - b.y) < sweepPointTolerance &&
           std::fabs(a.z - b.z) < sweepPointTolerance;
}

bool sweepSameHomogeneous(const Qx4DPoint& a, const Qx4DPoint& b) {
    return std::fabs(a.x - b.x) < sweepRowTolerance && std::fabs(a.y - b.y) < sweepRowTolerance &&
           std::fabs(a.z - b.z) < sweepRowTolerance && std::fabs(a.w - b.w) < sweepRowTolerance;
}

Qx4DPoint sweepWeighted(const Qx3DPoint& p, double w) { return {p.x * w, p.y * w, p.z * w, w}; }

// With its counterpart below it supplies the inner control points of a straight cubic piece.
// Evenly spaced control points keep the parameter proportional to the length: from 0 to 3 they are
// 0, 1, 2, 3 and x(t) = 3t.
Qx3DPoint sweepFirstThird(const Qx3DPoint& p, const Qx3DPoint& q) {
    return (p * 2.0 + q) * sweepThird;
}

Qx3DPoint sweepSecondThird(const Qx3DPoint& p, const Qx3DPoint& q) {
    return (p + q * 2.0) * sweepThird;
}

// Closed knots for `rows` = 3k control rows or points: j·0.25 three times
// for j = 0 … k + 1, then one more step (3k + 7 knots, the kernel's closed
// count for degree 3).
std::vector<double> sweepClosedCubicKnots(std::size_t pieces) {
    // Two pieces give 0, 0.25, 0.5 and 0.75 three times each and then 1, which is 13 = 3 * 2 + 7
    // knots.
    std::vector<double> knots;
    for (std::size_t j = 0; j <= pieces + 1; ++j)
        for (int r = 0; r < 3; ++r)
            knots.push_back(static_cast<double>(j) * sweepKnotStep);
    knots.push_back(knots.back() + sweepKnotStep);
    return knots;
}

// Clamped uniform knots over `count` points of degree q; empty when the
// count leaves no span.
std::vector<double> sweepClampedUniformKnots(std::size_t count, int q) {
    std::vector<double> knots;
    // Signed arithmetic, so that a count below q turns negative instead of wrapping. Five points
    // of degree 3 have 2 spans and get 0 0 0 0 0.5 1 1 1 1, that is count + q + 1 = 9 knots.
    const long long spans = static_cast<long long>(count) - q;
    if (spans <= 0)
        return knots;
    for (int i = 0; i < q; ++i)
        knots.push_back(0.0);
    for (long long j = 0; j <= spans; ++j)
        knots.push_back(static_cast<double>(j) / static_cast<double>(spans));
    for (int i = 0; i < q; ++i)
        knots.push_back(1.0);
    return knots;
}

std::vector<Qx3DPoint> sweepCartesian(const QxNurbsCurve& curve, std::vector<double>& weights) {
    std::vector<Qx3DPoint> points;
    for (const Qx4DPoint& c : curve.getControlPoints()) {
        // A zero weight is divided as if it were 1 to avoid infinities, but is handed on as 0.
        // Weights are appended, so the vector passed in has to be empty for the indices to match
        // the points.
        const double w = c.w != 0.0 ? c.w : 1.0;
        points.emplace_back(c.x / w, c.y / w, c.z / w);
        weights.push_back(c.w);
    }
    return points;
}

} // namespace

QxSweepCurveForm sweepCurveForm(const QxNurbsCurve& curve) {
    QxSweepCurveForm form;
    form.points = sweepCartesian(curve, form.weights);
    form.knots = curve.getKnotVector();
    form.degree = curve.getDegree();
    form.closed = curve.isClosed();
    return form;
}

QxSweepCurvePath sweepCurvePath(const QxNurbsCurve& curve) {
    QxSweepCurvePath path;
    path.form = sweepCurveForm(curve);
    if (path.form.closed && !path.form.points.empty()) {
        // Repeating the first point makes the polygon return to its start: four control points
        // give five entries and four edges. The knots are not touched and still belong to the
        // four, which the builders account for when they drop the repeated row or replace the
        // knots.
        path.form.points.push_back(path.form.points.front());
        path.form.weights.push_back(path.form.weights.front());
    }
    for (std::size_t j = 0; j + 1 < path.form.points.size(); ++j)
        path.polygon.emplace_back(path.form.points[j], path.form.points[j + 1]);
    return path;
}

QxSweepCurveForm sweepSegmentForm(const Qx3DSegment& segment) {
    const Qx3DPoint& a = segment.getStart();
    const Qx3DPoint& b = segment.getEnd();
    QxSweepCurveForm form;
    // The straight segment as one cubic piece with unit weights, parametrized over 0 to 1.
    form.points = {a, sweepFirstThird(a, b), sweepSecondThird(a, b), b};
    form.weights = {1, 1, 1, 1};
    form.knots = {0, 0, 0, 0, 1, 1, 1, 1};
    form.degree = 3;
    return form;
}

QxSweepCurveForm sweepBezierChain(const std::vector<Qx3DSegment>& edges) {
    std::vector<Qx3DPoint> p;
    // Turns the edges into a list of corners. Only the joint between the first two edges is tested
    // to find the direction; the remaining edges are taken to follow the same pattern.
    if (edges.size() == 1) {
        p = {edges[0].getStart(), edges[0].getEnd()};
    } else if (edges.size() > 1 && sweepSamePoint(edges[0].getEnd(), edges[1].getStart())) {
        for (const Qx3DSegment& e : edges)
            p.push_back(e.getStart());
        p.push_back(edges.back().getEnd());
    } else if (edges.size() > 1) {
        // Here each edge ends where the one before it in the list starts. For B→C, A→B the
        // backward pass collects the starts A and B, and the end of the front edge adds C.
        for (auto e = edges.rbegin(); e != edges.rend(); ++e)
            p.push_back(e->getStart());
        p.push_back(edges.front().getEnd());
    }
    QxSweepCurveForm form;
    form.degree = 3;
    const std::size_t count = p.size();
    // No edges leave a form without points, for which the sweeps return null.
    if (count < 2)
        return form;
    // A closed chain leaves out its first corner, since the last point pushed is that same corner.
    // Its points then come in triples of two thirds and a corner, 3 * (count - 1) in all, as the
    // closed knots require.
    form.closed = sweepSamePoint(p.front(), p.back());
    if (!form.closed)
        form.points.push_back(p[0]);
    for (std::size_t i = 0; i + 1 < count; ++i) {
        form.points.push_back(sweepFirstThird(p[i], p[i + 1]));
        form.points.push_back(sweepSecondThird(p[i], p[i + 1]));
        form.points.push_back(p[i + 1]);
    }
    form.weights.assign(form.points.size(), 1.0);
    if (form.closed) {
        // j·0.25 three times for j = 0 … N, then one more step.
        form.knots = sweepClosedCubicKnots(count - 1);
    } else {
        form.knots = {0, 0, 0, 0};
        // Each inner corner gets a triple knot, so the cubic passes through it and may bend
        // sharply there. Three corners give 0 0 0 0 0.5 0.5 0.5 1 1 1 1, which is 11 knots for 7
        // points.
        for (std::size_t i = 1; i + 1 < count; ++i)
            for (int r = 0; r < 3; ++r)
                form.knots.push_back(static_cast<double>(i) / static_cast<double>(count - 1));
        for (int r = 0; r < 4; ++r)
            form.knots.push_back(1.0);
    }
    return form;
}

std::unique_ptr<QxNurbsSurface> sweepCurveAlongChain(const QxSweepCurveForm& section,
                                                     const std::vector<Qx3DSegment>& chain,
                                                     bool closed, const QxSweepOptions& options) {
    const std::size_t k = section.points.size();
    const std::size_t m = chain.size();
    if (k == 0 || m == 0)
        return nullptr;
    const std::vector<Qx3DPoint> stations =
        sweepStations(sweepPointSection(section.points), chain, closed, options);
    // Stations are grouped by section point: all m + 1 places of point 0, then those of point 1.
    // With m = 2, point 1 at corner 0 is entry 3.
    const auto s = [&](std::size_t i, std::size_t j) -> const Qx3DPoint& {
        return stations[i * (m + 1) + j];
    };
    // 3m + 1 rows: every edge's start and thirds, then the last station.
    std::vector<std::vector<Qx4DPoint>> rows;
    // Takes any callable that maps a section index to a position. The section weight is applied
    // after the thirds are formed, so they are interpolated in Cartesian space.
    const auto addRow = [&](auto place) {
        std::vector<Qx4DPoint> row;
        for (std::size_t i = 0; i < k; ++i)
            row.push_back(sweepWeighted(place(i), section.weights[i]));
        rows.push_back(std::move(row));
    };
    for (std::size_t j = 0; j < m; ++j) {
        addRow([&](std::size_t i) { return s(i, j); });
        addRow([&](std::size_t i) { return sweepFirstThird(s(i, j), s(i, j + 1)); });
        addRow([&](std::size_t i) { return sweepSecondThird(s(i, j), s(i, j + 1)); });
    }
    addRow([&](std::size_t i) { return s(i, m); });

    // Tested on the finished rows, because the sections may fail to meet even on a closed chain,
    // or may meet on one not marked closed.
    bool rowsClose = true;
    for (std::size_t i = 0; i < k; ++i)
        rowsClose = rowsClose && sweepSameHomogeneous(rows.front()[i], rows.back()[i]);
    std::vector<double> knotsV;
    bool closedV = false;
    if (rowsClose) {
        rows.pop_back();
        // The two rows before the dropped one come first.
        std::vector<std::vector<Qx4DPoint>> turned;
        const std::size_t count = rows.size();
        // Rotates the rows by two so that every triple ends with a corner row, matching the triple
        // knots and the order used by sweepBezierChain. With m = 2, rows 0 to 5 come out as 4, 5,
        // 0, 1, 2, 3. Adding count before subtracting 2 keeps the unsigned index from wrapping.
        for (std::size_t r = 0; r < count; ++r)
            turned.push_back(std::move(rows[(r + count - 2) % count]));
        rows = std::move(turned);
        knotsV = sweepClosedCubicKnots(m);
        closedV = true;
    } else {
        // Clamped knots for the 3m + 1 rows of an open sweep, with triple knots at the inner
        // corners: 8 + 3(m - 1) = 3m + 5 values, the row count plus 4.
        knotsV = {0, 0, 0, 0};
        for (std::size_t j = 1; j < m; ++j)
            for (int r = 0; r < 3; ++r)
                knotsV.push_back(static_cast<double>(j) / static_cast<double>(m));
        for (int r = 0; r < 4; ++r)
            knotsV.push_back(1.0);
    }
    std::vector<Qx4DPoint> grid;
    // Row after row, so the section direction u varies fastest, as QxNurbsSurface expects its net.
    for (const std::vector<Qx4DPoint>& row : rows)
        grid.insert(grid.end(), row.begin(), row.end());
    return std::make_unique<QxNurbsSurface>(section.knots, knotsV, static_cast<int>(k),
                                            static_cast<int>(rows.size()), std::move(grid),
                                            section.degree, 3, section.closed, closedV, true,
                                            sweepMinimumSpan);
}

std::unique_ptr<QxNurbsSurface> sweepCurveAlongCurve(const QxSweepCurveForm& section,
                                                     const QxSweepCurvePath& path,
                                                     const QxSweepOptions& options) {
    const std::size_t k = section.points.size();
    const std::size_t rowsP = path.form.points.size();
    if (k == 0 || rowsP < 2)
        return nullptr;
    QxSweepOptions along = options;
    // Set on a copy, as the caller's options are constant. Station j is paired with path weight j
    // below, so the stations have to follow the order of the path's points.
    along.startAtFirst = true;
    const std::vector<Qx3DPoint> stations =
        sweepStations(sweepPointSection(section.points), path.polygon, path.form.closed, along);
    std::vector<Qx4DPoint> grid;
    grid.reserve(k * rowsP);
    for (std::size_t j = 0; j < rowsP; ++j)
        for (std::size_t i = 0; i < k; ++i)
            grid.push_back(sweepWeighted(stations[i * rowsP + j],
                                         section.weights[i] * path.form.weights[j]));
    bool rowsClose = true;
    for (std::size_t i = 0; i < k; ++i)
        rowsClose = rowsClose && sweepSameHomogeneous(grid[i], grid[(rowsP - 1) * k + i]);
    std::size_t countV = rowsP;
    std::vector<double> knotsV = path.form.knots;
    bool closedV = false;
    if (rowsClose) {
        // The last row repeats the first. Without it, a closed path has as many rows as the
        // control points its own knots were made for.
        grid.resize((rowsP - 1) * k);
        countV = rowsP - 1;
        closedV = true;
    } else if (path.form.closed) {
        // The path is closed but the swept sections do not meet, so the repeated row stays and the
        // surface is open. The closed path's knots do not fit the extra row; new clamped ones
        // replace them, and null is returned if there are too few rows for the degree.
        knotsV = sweepClampedUniformKnots(rowsP, path.form.degree);
        if (knotsV.empty())
            return nullptr;
    }
    return std::make_unique<QxNurbsSurface>(section.knots, knotsV, static_cast<int>(k),
                                            static_cast<int>(countV), std::move(grid),
                                            section.degree, path.form.degree, section.closed,
                                            closedV, true, sweepMinimumSpan);
}

std::unique_ptr<QxPointList> sweepPointAlongChain(const Qx3DPoint& point,
                                                  const std::vector<Qx3DSegment>& chain,
                                                  bool closed, const QxSweepOptions& options) {
    QxSweepOptions along = options;
    along.startAtFirst = true;
    const std::vector<Qx3DPoint> stations =
        sweepStations(sweepPointSection({point}), chain, closed, along);
    auto list = std::make_unique<QxPointList>();
    // With a single section point the stations are simply the swept corners in order. Starting at
    // 1 keeps an empty or one-element list from being read past its end; the result then holds no
    // segments but is not null.
    for (std::size_t j = 1; j < stations.size(); ++j)
        list->addSegment(Qx3DSegment(stations[j - 1], stations[j]), nullptr);
    return list;
}

// The one-point case of sweepCurveAlongCurve: the swept control polygon carries the path's weights
// and, where it still fits, its knot vector.
std::unique_ptr<QxNurbsCurve> sweepPointAlongCurve(const Qx3DPoint& point,
                                                   const QxSweepCurvePath& path,
                                                   const QxSweepOptions& options) {
    const std::size_t rowsP = path.form.points.size();
    if (rowsP < 2)
        return nullptr;
    QxSweepOptions along = options;
    along.startAtFirst = true;
    const std::vector<Qx3DPoint> stations =
        sweepStations(sweepPointSection({point}), path.polygon, path.form.closed, along);
    std::vector<Qx4DPoint> controls;
    for (std::size_t j = 0; j < rowsP; ++j)
        controls.push_back(sweepWeighted(stations[j], path.form.weights[j]));
    std::vector<double> knots = path.form.knots;
    bool closed = false;
    // Same three outcomes as for the surface: coinciding ends drop the repeated point and close
    // the curve, a closed path whose ends no longer meet gets clamped uniform knots, and otherwise
    // the path's knots are used as they are.
    if (sweepSameHomogeneous(controls.front(), controls.back())) {
        controls.pop_back();
        closed = true;
    } else if (path.form.closed) {
        knots = sweepClampedUniformKnots(rowsP, path.form.degree);
        if (knots.empty())
            return nullptr;
    }
    return std::make_unique<QxNurbsCurve>(std::move(knots), path.form.degree, std::move(controls),
                                          closed, true, sweepMinimumSpan);
}
