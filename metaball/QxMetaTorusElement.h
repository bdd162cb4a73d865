#pragma once
// The torus metaball element: a ring in the local XY plane around the local z
// axis, given by an outer and an inner influence radius, placed by a centre and
// turned by three angles (degrees, local frame Rz * Ry * Rx). The tube radius
// is half the difference of the radii, the ring radius half their sum.

#include "metaball/QxMetaTurnedElement.h"

// What a torus is made from: the placement and the outer and inner radii.
struct QxMetaTorusShape {
    QxMetaTurnedValues placed;
    double outerRadius = 0.0;
    double innerRadius = 0.0;
};

class QxMetaTorusElement final : public QxMetaTurnedElement {
public:
    // Softness clamped to [0, 1]; no warp; radii kept as given. Throws
    // std::invalid_argument when the weight or softness is not finite.
    QxMetaTorusElement(const QxMetaTorusShape& shape, QxMetaColour8 colour,
                       QxModelFigure* ownerFigure);
    // Copies share the warp pointer (the figure owns the warp); the group is
    // not copied.
    QxMetaTorusElement(const QxMetaTorusElement& other);
    QxMetaTorusElement& operator=(const QxMetaTorusElement& other);

    void setParameters(double outerRadius, double innerRadius, double angleX, double angleY,
                       double angleZ, const Qx3DPoint& centre);
    // Recomputes the world-to-local map, the field box and the ring values.
    void update() override;

    // Field part.
    double evaluate(double x, double y, double z) const override;
    // A quasi-random point of the ring circle (a different one per call).
    bool getCentre(double& x, double& y, double& z) const override;
    // The ring circle's point on the local x axis.
    bool getSeedPoint(double& x, double& y, double& z) const override;

    double getOuterRadius() const { return outerRadius; }
    double getInnerRadius() const { return innerRadius; }
    double getRingRadius() const { return ringRadius; }
    // T(centre) * R: local frame to world.
    Qx3DTMatrix getPlacement() const;

private:
    void getShapeBox(double box[6], const Qx3DTMatrix& m) const override;
    void copyValues(const QxMetaTorusElement& other);
    // The world point of the ring circle at a local angle (radians).
    void ringPoint(double theta, double& x, double& y, double& z) const;

    double outerRadius = 1.0;
    double innerRadius = 1.0;
    double ringRadius = 1.0;
    // 0 for a tube of zero thickness, which then contributes nothing.
    double inverseTubeRadiusSquared = 0.0;
};
