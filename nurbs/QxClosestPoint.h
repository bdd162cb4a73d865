#pragma once
// Closest points on curves: a global search (samples in a box tree, each
// tested piece refined by osculating-circle steps) and the local Newton
// projections from a start parameter that the curve fitting re-measures with.

#include "geometry/Qx3DPoint.h"
#include "geometry/QxAbstractItem.h"
#include "geometry/QxVectors.h"

class QxBSplineCurve;
class QxNurbsCurve;

// Search record of closestPointOnCurve: the best squared distance found so
// far (+infinity at the start) and its parameter.
struct QxCurveQueryRecord {
    double bestSquaredDistance;
    double bestParameter;
};

// The piece of a curve between two samples, as a box-tree payload. Measuring
// it projects the point onto the curve from the piece's mid parameter and
// writes an improvement into the QxCurveQueryRecord passed as context.
class QxCurveSpanItem : public QxAbstractItem {
public:
    QxCurveSpanItem(double midParameter, const QxNurbsCurve* curve)
        : midParameter_(midParameter), curve_(curve) {}

    // The squared distance the projection reached; +infinity when it gave up
    // (40 steps without settling).
    double squaredDistance(const double& x, const double& y, const double& z,
                           void* context) const override;

    double midParameter() const { return midParameter_; }

private:
    double midParameter_;
    const QxNurbsCurve* curve_;
};

// The parameter of the curve point nearest to `point`. Open curves clamp the
// search to their range, closed ones wrap across the seam. False for an empty
// curve or when no piece converged (`parameter` then carries no meaning).
bool closestPointOnCurve(double& parameter, const Qx3DPoint& point, const QxNurbsCurve& curve);

// Newton projection of `target` onto the curve from startParameter (at most 20
// steps; a step leaving the range reports that end of the range). False,
// nothing written, when the start lies outside the range or the curve cannot
// be evaluated; otherwise the parameter and the curve point reached.
bool projectPointToCurve(const QxNurbsCurve& curve, double& parameter, Qx3DPoint& curvePoint,
                         const Qx3DPoint& target, double startParameter);
bool projectPointToBSplineCurve(const QxBSplineCurve& curve, double& parameter,
                                Qx2DVector& curvePoint, const Qx2DVector& target,
                                double startParameter);
