#pragma once
// Warp stage: bends about the x, y and z axes. The bend about an axis curls
// the following axis (x -> y -> z -> x) onto a circle so that half the size
// along it turns by the full angle.

#include "metaball/QxDeformer.h"

class QxBendWarp final : public QxDeformer {
public:
    // Angles in radians; every axis stays inactive until `setHalfSizes`.
    QxBendWarp(float angleX, float angleY, float angleZ);

    // Stores the half sizes and recomputes the active flags.
    void setHalfSizes(float hx, float hy, float hz);

    void inverse(float& x, float& y, float& z) const override;
    void forward(float& x, float& y, float& z) const override;
    std::unique_ptr<QxDeformer> clone() const override;

    float angle[3];
    float half[3] = {0.0f, 0.0f, 0.0f};
    // An axis acts when its angle and its half size exceed 5e-5 and the half
    // size along the bent axis does too (the step divides by it).
    bool active[3] = {false, false, false};
};

using QxBendDeformer = QxBendWarp;
