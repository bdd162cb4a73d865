#pragma once
// Warp stage: twists about the x, y and z axes, each by an angle proportional
// to the coordinate along that axis.

#include "metaball/QxDeformer.h"

class QxTwistWarp final : public QxDeformer {
public:
    // Rates in radians per unit length.
    QxTwistWarp(float rateX, float rateY, float rateZ);

    void inverse(float& x, float& y, float& z) const override;
    void forward(float& x, float& y, float& z) const override;
    std::unique_ptr<QxDeformer> clone() const override;

    float rate[3];
    bool active[3];
};

using QxTwistDeformer = QxTwistWarp;
