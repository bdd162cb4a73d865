#pragma once
// The sweeps ("挿引") that keep curves exact: a curve, arc, segment or
// polyline chain carried along a curve or arc path, or a curve or arc
// carried along straight paths, gives a NURBS surface whose control grid is
// the section's control points placed at the path's stations (u across the
// section, v along the path); a point gives a polyline or a NURBS curve.
// Straight pieces that meet a curve become cubic Bézier pieces.

#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DSegment.h"
#include "geometry/QxSweepPlacement.h"

#include <memory>
#include <vector>

class QxNurbsCurve;
class QxNurbsSurface;
class QxPointList;

// A curve's control points in Cartesian form with their weights, knots,
// degree and closed flag.
struct QxSweepCurveForm {
    std::vector<Qx3DPoint> points;
    std::vector<double> weights;
    std::vector<double> knots;
    int degree = 3;
    bool closed = false;
};

// A curved path: its control polygon (the first point again at the end of
// a closed curve) and the curve's weights (likewise), knots, degree and
// closed flag. `form.points` has P points, `polygon` P − 1 segments.
struct QxSweepCurvePath {
    QxSweepCurveForm form;
    std::vector<Qx3DSegment> polygon;
};

QxSweepCurveForm sweepCurveForm(const QxNurbsCurve& curve);
QxSweepCurvePath sweepCurvePath(const QxNurbsCurve& curve);
// A line segment as one cubic Bézier piece.
QxSweepCurveForm sweepSegmentForm(const Qx3DSegment& segment);
// A polyline chain (its edges in chain order) as a cubic Bézier chain; a
// chain returning to its start is closed.
QxSweepCurveForm sweepBezierChain(const std::vector<Qx3DSegment>& edges);

// A curve section along a polyline chain or a line segment (the segment is
// a chain of one edge that is never closed).
std::unique_ptr<QxNurbsSurface> sweepCurveAlongChain(const QxSweepCurveForm& section,
                                                     const std::vector<Qx3DSegment>& chain,
                                                     bool closed, const QxSweepOptions& options);
// Any curve form along a curved path; null when a closed path's clamped
// knots would divide by zero (as many points as its degree).
std::unique_ptr<QxNurbsSurface> sweepCurveAlongCurve(const QxSweepCurveForm& section,
                                                     const QxSweepCurvePath& path,
                                                     const QxSweepOptions& options);
// A point along a polyline chain or a segment: the polyline of its stations.
std::unique_ptr<QxPointList> sweepPointAlongChain(const Qx3DPoint& point,
                                                  const std::vector<Qx3DSegment>& chain,
                                                  bool closed, const QxSweepOptions& options);
// A point along a curved path: a curve through the stations as control
// points; null as for the surface.
std::unique_ptr<QxNurbsCurve> sweepPointAlongCurve(const Qx3DPoint& point,
                                                   const QxSweepCurvePath& path,
                                                   const QxSweepOptions& options);
