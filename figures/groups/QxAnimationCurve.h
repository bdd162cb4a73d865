#pragma once
// Animation curves: planar QxBSplineCurve objects whose Cartesian control
// points are (time, value) with weight 1, time running over 0..1. Joints and
// materials share these routines, so a curve behaves the same whichever
// object it animates.

#include "geometry/QxVectors.h"

class QxBSplineCurve;

// Every evaluation of an animation clamps the time into this interval, so the
// end keys are approached but never evaluated exactly at 0 or 1.
inline constexpr float animationTimeMin = 1e-7f;
inline constexpr float animationTimeMax = 0.9999999f;

inline float clampAnimationTime(float time) {
    if (time < animationTimeMin) {
        return animationTimeMin;
    }
    if (time > animationTimeMax) {
        return animationTimeMax;
    }
    return time;
}

// The curve parameter u at which the curve's time equals `time` (used as
// given). Newton refinement of the crossing with the vertical line at that
// time, started at 2·degree points per knot span in order; the first start
// that converges wins. False, u untouched, when the time lies outside the
// curve or no start converges.
bool findParameterAtTime(const QxBSplineCurve& curve, double& parameter, float time);

// findParameterAtTime after clamping the time into [1e-7, 0.9999999].
bool evaluateAnimationCurve(const QxBSplineCurve& curve, double& parameter, float time);

// The curve's (time, value) point at `time` (used as given); false when the
// curve does not reach that time.
bool getValueAtTime(const QxBSplineCurve& curve, float time, Qx2DVector& point);

// Makes the curve take `value` at the time it has at parameter u, keeping its
// other keys (a key is an interior knot of multiplicity degree, or an end).
// When u is not a key yet it becomes one. Spans that have to be rebuilt are
// interpolated as cubics, so that path needs a cubic curve; false, curve
// unchanged, when it cannot be evaluated or rebuilt.
bool setAnimationKey(QxBSplineCurve& curve, double parameter, double value);

// The constant cubic: knots 0,0,0,0,1,1,1,1 and points (i/3, value, 1).
void makeConstantAnimationCurve(QxBSplineCurve& curve, double value);
