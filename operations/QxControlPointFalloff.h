#pragma once
// The influence region of the control-point move's global deformation: a
// cylinder around the line through the moved point along its move, of the
// given radius, reaching axisLength on both sides of the point. A control
// point inside it moves by the offset times a radial and an axial weight,
// each following one of four profiles; the weight is 1 at the moved point.

#include "figures/core/QxInfluenceFunction.h"

class QxModelFigure;

class QxControlPointFalloff : public QxInfluenceFunction {
public:
    // The profiles, in the order of the dialog's two lists.
    static constexpr int spline = 0;    // "スプライン": 1 - 10s^3 + 15s^4 - 6s^5
    static constexpr int quadratic = 1; // "２次曲線": (l - r)^2 / r^2
    static constexpr int linear = 2;    // "直線": (r - l) / r
    static constexpr int constant = 3;  // "一定": 1

    QxControlPointFalloff(double radius, double axisLength, int radialProfile, int axialProfile)
        : radius(radius), axisLength(axisLength), radialProfile(radialProfile),
          axialProfile(axialProfile) {}

    // The move of the control point at `position` when the point at
    // `origin` moves by `offset`; zero outside the region.
    Qx3DPoint displacement(const Qx3DPoint& position, const Qx3DPoint& offset,
                           const Qx3DPoint& origin) const override;
    // The distance to the region's farthest corner, with room for rounding:
    // the spread visits only the moved points this near.
    double reach() const override;

    double radius;
    double axisLength;
    int radialProfile;
    int axialProfile;
    // The figure moved (not used by the weight).
    QxModelFigure* figure = nullptr;
};
