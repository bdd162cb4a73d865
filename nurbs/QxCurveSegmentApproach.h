#pragma once
// Where a curve comes closest to a line segment (picking passes the mouse
// ray as a segment): dense sampling of the squared distance, each sampled
// local minimum refined by the Brent minimiser.

#include "geometry/QxBrentMinimizer.h"

class Qx3DPoint;
class Qx3DSegment;
class QxNurbsCurve;

// Squared distance from the curve point at t to the segment; +infinity
// where the curve cannot be evaluated. Both objects are the caller's.
class QxCurveSegmentDistance : public QxScalarFunction {
public:
    QxCurveSegmentDistance(const QxNurbsCurve& curve, const Qx3DSegment& segment);

    double evaluate(const double& t) override;
    // The parameter in [0, 1] of the segment point nearest to p (0 for a
    // segment of zero length).
    double segmentParameter(const Qx3DPoint& p) const;

private:
    double squaredLength_;
    const Qx3DSegment* segment_;
    const QxNurbsCurve* curve_;
};

// The curve parameter of the curve point nearest to the segment and the
// segment parameter of the segment point nearest to it. With no interior
// minimum the end of the curve nearer the segment is taken (the start on a
// tie). False only for an empty curve.
bool closestCurveParametersToSegment(double& segmentParameter, double& curveParameter,
                                     const Qx3DSegment& segment, const QxNurbsCurve& curve);
