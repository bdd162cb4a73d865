#pragma once
// Warp stage: tapers along the x, y and z axes; the two other coordinates are
// scaled by 1 - rate * (the coordinate along the axis).

#include "metaball/QxAxisWarpStage.h"

class QxTaperWarp final : public QxRateWarpStage<QxTaperWarp> {
public:
    // Rates per unit length.
    QxTaperWarp(float rateX, float rateY, float rateZ) : QxRateWarpStage(rateX, rateY, rateZ) {}

    // u and v scaled by 1 - rate * along.
    void forwardStep(int axis, float along, float& u, float& v) const;
    // Divides by the factor raised to at least 0.001, so a point beyond the
    // taper's apex stays finite.
    void inverseStep(int axis, float along, float& u, float& v) const;
};

using QxTaperDeformer = QxTaperWarp;
