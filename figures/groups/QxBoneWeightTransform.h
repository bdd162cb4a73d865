#pragma once
// The per-control-point transform with which posing moves a member figure:
// bone-weighted points are blended from their rest positions, single-joint
// points follow their joint, points with an animation path replay it, and the
// rest move with the figure's own group.

#include "figures/core/QxPointwiseTransform.h"
#include "geometry/Qx3DPoint.h"

#include <vector>

class QxMemberEntry;
class QxModelFigure;

class QxBoneWeightTransform : public QxPointwiseTransform {
public:
    // points: the figure's current control-point positions, in control-point
    // order. Nothing is copied; all four must outlive the transform.
    QxBoneWeightTransform(const QxModelFigure& figure, const QxMemberEntry* entry,
                          const std::vector<Qx3DPoint>& points, double time)
        : figure_(figure), entry_(entry), points_(points), time_(time) {}

    // A point with both bone data and a path gets no matrix: the one the
    // caller passed in stands (deform passes the identity).
    void getMatrix(Qx3DTMatrix& m, int controlPointIndex) const override;

private:
    const QxModelFigure& figure_;
    const QxMemberEntry* entry_;
    const std::vector<Qx3DPoint>& points_;
    double time_;
};
