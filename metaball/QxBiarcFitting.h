#pragma once
// Approximation of a NURBS curve by biarcs: pairs of circular arcs (or
// straight segments) that meet with a common tangent. The curve metaball
// measures distances to these arcs instead of evaluating the curve.
//
// An arc is given by its start, the intersection of its two end tangents (the
// control point) and its end; it is straight when the control point lies on
// the chord.

#include "geometry/Qx3DPoint.h"
#include "geometry/QxLeastSquares.h"

#include <array>
#include <vector>

class QxNurbsCurve;

struct QxBiarcArc {
    Qx3DPoint start;
    Qx3DPoint control;
    Qx3DPoint end;
};

// True when the arc's control point lies on its chord (unit directions to the
// end and to the control point within 1e-6 of parallel).
bool isStraightBiarcArc(const QxBiarcArc& arc);

// Distance from q to the arc: to the full circle through the arc, or for a
// straight arc to its segment's line while q lies on the segment and to the
// nearer end point otherwise.
double biarcArcDistance(const QxBiarcArc& arc, const Qx3DPoint& q);

// The fitting problem of one sample interval: end points P0, P1 with unit
// tangents T0, T1 and four interior curve points. The one parameter alpha is
// the distance from P0 to the first arc's control point; the matching beta
// follows from the condition that the two arcs meet with a common tangent.
class QxBiarcResidual final : public QxLeastSquaresFunction {
public:
    QxBiarcResidual(const Qx3DPoint& p0, const Qx3DPoint& t0, const Qx3DPoint& p1,
                    const Qx3DPoint& t1, const std::array<Qx3DPoint, 4>& samples);

    // Residual m: the distance of sample m to the nearer of the two arcs.
    void evaluate(std::vector<double>& out, const std::vector<double>& in) const override;
    int residualCount() const override { return 4; }
    int parameterCount() const override { return 1; }

    // The largest useful alpha (-c / (D . T0)); where the solver starts from.
    double alphaMax() const { return alphaLimit; }
    // The two arcs of alpha, after beta is derived and the pair is kept off
    // degenerate control points (both at least 1% of their limits).
    void makeArcs(double alpha, QxBiarcArc& first, QxBiarcArc& second) const;

private:
    double betaOf(double alpha) const;
    double alphaOf(double beta) const;

    Qx3DPoint p0, t0, p1, t1;
    std::array<Qx3DPoint, 4> samples;
    double c;        // |P0 - P1|^2 / 2
    double dT0, dT1; // D . T0, D . T1 with D = P0 - P1
    double t0t1;     // T0 . T1
    double alphaLimit, betaLimit;
};

// The biarcs of one open piece: two arcs per sample interval, degree + 1
// intervals per knot span of at least 1e-6, in curve order. The intervals are
// fitted in parallel. Empty for a curve without control points.
std::vector<QxBiarcArc> fitBiarcs(const QxNurbsCurve& curve);
