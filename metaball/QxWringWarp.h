#pragma once
// Warp stage: wrings (squeezes) across the x, y and z axes; the two other
// coordinates shrink most in the middle plane of an axis and not at all from
// the half size outward.

#include "metaball/QxDeformer.h"

class QxWringWarp final : public QxDeformer {
public:
    // Every axis stays inactive until `setHalfSizes`.
    QxWringWarp(float amountX, float amountY, float amountZ);

    // Stores the half sizes and recomputes the active flags.
    void setHalfSizes(float hx, float hy, float hz);

    void inverse(float& x, float& y, float& z) const override;
    void forward(float& x, float& y, float& z) const override;
    std::unique_ptr<QxDeformer> clone() const override;

    float amount[3];
    float half[3] = {0.0f, 0.0f, 0.0f};
    bool active[3] = {false, false, false};
};

using QxSqueezeDeformer = QxWringWarp;
