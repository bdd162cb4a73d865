#pragma once
// Warp stage: tapers along the x, y and z axes; the two other coordinates are
// scaled by 1 - rate * (the coordinate along the axis).

#include "metaball/QxDeformer.h"

class QxTaperWarp final : public QxDeformer {
public:
    // Rates per unit length.
    QxTaperWarp(float rateX, float rateY, float rateZ);

    // Divides by the factor raised to at least 0.001, so a point beyond the
    // taper's apex stays finite.
    void inverse(float& x, float& y, float& z) const override;
    void forward(float& x, float& y, float& z) const override;
    std::unique_ptr<QxDeformer> clone() const override;

    float rate[3];
    bool active[3];
};

using QxTaperDeformer = QxTaperWarp;
