/*
 * Rewrites control points into the layout of the target curve and passes them to its init without
 * dividing by the weight, so rational curves stay rational.
 */
#include "nurbs/QxCurveConversions.h"

#include "geometry/Qx3DSegment.h"
#include "nurbs/QxBSplineCurve.h"
#include "nurbs/QxNurbsCurve.h"

#include <vector>

void segmentToNurbsCurve(const Qx3DSegment& segment, QxNurbsCurve& curve) {
    const Qx3DPoint& a = segment.getStart();
    const Qx3DPoint& b = segment.getEnd();
    std::vector<Qx4DPoint> points = {Qx4DPoint(a.x, a.y, a.z, 1.0), Qx4DPoint(b.x, b.y, b.z, 1.0)};
    curve.init(1, {0.0, 0.0, 1.0, 1.0}, std::move(points), false, true);
}

bool nurbsCurveToPlanarCurve(const QxNurbsCurve& curve, QxBSplineCurve& planar) {
    if (curve.getKnotVector().empty()) {
        return false;
    }
    std::vector<Qx3DVector> points;
    points.reserve(curve.getControlPointCount());
    for (const Qx4DPoint& p : curve.getControlPoints()) {
        // x and y stay multiplied by the weight: the Cartesian point (2, 3) with weight 0.5 is
        // stored as (1, 1.5, z, 0.5) and passes as (1, 1.5, 0.5).
        points.emplace_back(p.x, p.y, p.w);
    }
    planar.init(curve.getDegree(), std::move(points), curve.getKnotVector(), curve.isClosed());
    return true;
}

bool planarCurveToNurbsCurve(const QxBSplineCurve& planar, QxNurbsCurve& curve) {
    if (planar.getKnotVector().empty()) {
        return false;
    }
    std::vector<Qx4DPoint> points;
    points.reserve(planar.getControlPointCount());
    for (const Qx3DVector& p : planar.getControlPoints()) {
        // The z of a planar point holds its weight, so it moves to w.
        points.emplace_back(p.x, p.y, 0.0, p.z);
    }
    curve.init(planar.getDegree(), planar.getKnotVector(), std::move(points), planar.isClosed(),
               true);
    return true;
}
