#pragma once
// Warp stage: twists about the x, y and z axes, each by an angle proportional
// to the coordinate along that axis.

#include "metaball/QxAxisWarpStage.h"

class QxTwistWarp final : public QxRateWarpStage<QxTwistWarp> {
public:
    // Rates in radians per unit length.
    QxTwistWarp(float rateX, float rateY, float rateZ) : QxRateWarpStage(rateX, rateY, rateZ) {}

    // (u, v) turned by rate * along, and back.
    void forwardStep(int axis, float along, float& u, float& v) const;
    void inverseStep(int axis, float along, float& u, float& v) const;
};

using QxTwistDeformer = QxTwistWarp;
