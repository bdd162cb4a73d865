#pragma once
// Fitting the shown range of an animated parameter to its curves: one range
// for every component, from the widest stored range and every curve's
// control values (y over the weight; points of weight 0 left out).

#include "nurbs/QxBSplineCurve.h"

#include <algorithm>
#include <array>

// curveAt(c) is component c's curve, or null.
template <class CurveAt>
void fitAnimationRange(int dimension, std::array<float, 3>& rangeMax,
                       std::array<float, 3>& rangeMin, CurveAt&& curveAt) {
    float high = rangeMax[0];
    float low = rangeMin[0];
    for (int c = 0; c < dimension; ++c) {
        float componentHigh = rangeMax[c];
        float componentLow = rangeMin[c];
        if (const QxBSplineCurve* curve = curveAt(c)) {
            for (const Qx3DVector& p : curve->getControlPoints()) {
                if (p.z == 0.0) {
                    continue;
                }
                const float y = static_cast<float>(p.y / p.z);
                componentHigh = std::max(componentHigh, y);
                componentLow = std::min(componentLow, y);
            }
        }
        high = std::max(high, componentHigh);
        low = std::min(low, componentLow);
    }
    for (int c = 0; c < dimension; ++c) {
        rangeMax[c] = high;
        rangeMin[c] = low;
    }
}
