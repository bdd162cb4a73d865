#pragma once
// Turning a curve into a polyline whose pieces turn by at most a given angle:
// fine where the curve bends, coarse where it is straight. The trimmed-surface
// tessellation picks its grid lines with it, the figures their drawing points.

#include "geometry/Qx3DPoint.h"

#include <vector>

class QxNurbsCurve;

// Empties both outputs, then fills them with the samples in increasing
// parameter order. The curve starts with the smallest power of two not below
// its degree of equal parameter steps (at least two when its ends coincide);
// a step is halved while a half's chord
// deviates from the step's chord by more than `angle` (less 1e-5) and is at
// least 1e-4 long. An unrefined curve whose inner samples lie on the line
// through its ends (relative 1e-4) gives only its two ends. An empty curve
// gives no samples.
void sampleNurbsCurveByAngle(const QxNurbsCurve& curve, std::vector<Qx3DPoint>& points,
                             std::vector<double>& parameters, double angle);
