#pragma once
// Warp stage: wrings (squeezes) across the x, y and z axes; the two other
// coordinates shrink most in the middle plane of an axis and not at all from
// the half size outward.

#include "metaball/QxAxisWarpStage.h"

class QxWringWarp final : public QxAxisWarpStage<QxWringWarp> {
public:
    // Every axis stays inactive until `setHalfSizes`.
    QxWringWarp(float amountX, float amountY, float amountZ);

    // Stores the half sizes and recomputes the active flags.
    void setHalfSizes(float hx, float hy, float hz);

    std::unique_ptr<QxDeformer> clone() const override;

    // u and v scaled by the factor of along across the axis, and back.
    void forwardStep(int axis, float along, float& u, float& v) const;
    void inverseStep(int axis, float along, float& u, float& v) const;

    float amount[3];
    float half[3] = {0.0f, 0.0f, 0.0f};
};

using QxSqueezeDeformer = QxWringWarp;
