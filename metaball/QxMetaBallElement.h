#pragma once
// The ball (sphere) metaball element: the cubic falloff around a centre with
// an influence radius, a weight, a softness and an optional warp.

#include "metaball/QxMetaBoundedElement.h"
#include "metaball/QxMetaColour8.h"

#include "geometry/Qx3DPoint.h"

// What a ball is made from: the centre, the influence radius, the weight and
// the softness.
struct QxMetaBallShape {
    Qx3DPoint centre;
    double radius = 0.0;
    double weight = 1.0;
    double softness = 1.0;
};

class QxMetaBallElement final : public QxMetaBoundedElement {
public:
    // The smallest influence radius; smaller radii are raised to it.
    static constexpr double minimumRadius = 5e-05;

    // Radius raised to minimumRadius, softness clamped to [0, 1]; no warp.
    // Throws std::invalid_argument when a value or the centre is not finite.
    QxMetaBallElement(const QxMetaBallShape& shape, QxMetaColour8 colour,
                      QxModelFigure* ownerFigure);
    // Copies share the warp pointer (the figure owns the warp).
    QxMetaBallElement(const QxMetaBallElement&) = default;
    QxMetaBallElement& operator=(const QxMetaBallElement&) = default;

    // Shape part. transform moves the centre; the radius stays.
    bool transform(const Qx3DTMatrix& m) override;

    // Field part.
    double evaluate(double x, double y, double z) const override;
    void evaluateMany(const float* x, const float* y, const float* z, std::size_t count,
                      double* values) const override;
    // The warped centre.
    bool getCentre(double& x, double& y, double& z) const override;

    // Setters keep the invariants (radius squared, simple flag, box). Each
    // refuses a non-finite value, returning false with the element unchanged.
    bool setRadius(double radius);
    bool setSoftness(double softness);
    bool setWeight(double weight);
    bool setCentre(const Qx3DPoint& centre);
    // The warp is not owned; null removes it.
    void setWarp(const QxMetaWarp* warp);

    double getRadius() const { return radius; }
    // The values the element would be made from again.
    QxMetaBallShape getShapeValues() const { return {centre, radius, weight, softness}; }
    double getRadiusSquared() const { return radiusSquared; }
    double getSoftness() const { return softness; }
    const Qx3DPoint& getCentrePoint() const { return centre; }
    const Qx3DPoint& getWarpedCentre() const { return warpedCentre; }
    bool isSimple() const { return simple; }

    // Recomputes and returns the simple flag (no warp, weight 1, softness 1).
    bool updateSimpleFlag();
    // Recomputes the field box and the warped centre.
    void updateBounds();

private:
    void getShapeBox(double box[6], const Qx3DTMatrix& m) const override;

    bool simple = true;
    double radius = minimumRadius;
    double radiusSquared = minimumRadius * minimumRadius;
    double softness = 1.0;
    Qx3DPoint centre;
    Qx3DPoint warpedCentre;
};
