#pragma once
// The ellipsoid metaball element: a super-ellipsoid with three influence
// radii, three roundness exponents (2..12; 2 on every axis is a plain
// ellipsoid), placed by a centre and turned by three angles (degrees, local
// frame Rz * Ry * Rx).

#include "metaball/QxMetaTurnedElement.h"

#include <cstdint>

// What an ellipsoid is made from: the placement, the three radii and the three
// exponents.
struct QxMetaEllipsoidShape {
    QxMetaTurnedValues placed;
    double radius[3] = {0, 0, 0};
    // 2 on every axis without an element.
    std::uint32_t exponent[3] = {2, 2, 2};
};

class QxMetaEllipsoidElement final : public QxMetaTurnedElement {
public:
    // Softness clamped to [0, 1]; no warp; then update. Throws
    // std::invalid_argument when the weight or softness is not finite.
    QxMetaEllipsoidElement(const QxMetaEllipsoidShape& shape, QxMetaColour8 colour,
                           QxModelFigure* ownerFigure);
    // Copies share the warp pointer (the figure owns the warp); the group is
    // not copied.
    QxMetaEllipsoidElement(const QxMetaEllipsoidElement& other);
    QxMetaEllipsoidElement& operator=(const QxMetaEllipsoidElement& other);

    // Weight and softness are not touched. Runs update.
    void setParameters(double radiusX, double radiusY, double radiusZ, std::uint32_t exponentX,
                       std::uint32_t exponentY, std::uint32_t exponentZ, double angleX,
                       double angleY, double angleZ, const Qx3DPoint& centre);
    // Clamps exponents (as unsigned values) to 2..12 and radii (NaN too) to at
    // least 5e-05, then recomputes the world-to-local map, the field box and
    // the seed.
    void update() override;

    // Field part.
    double evaluate(double x, double y, double z) const override;
    // The warped centre.
    bool getCentre(double& x, double& y, double& z) const override;

    double getRadius(int axis) const { return radius[axis]; }
    std::uint32_t getExponent(int axis) const { return exponent[axis]; }
    bool isPlain() const { return plainEllipsoid; }
    const Qx3DPoint& getWarpedCentre() const { return warpedCentre; }
    // T(centre) * R: local frame to world.
    Qx3DTMatrix getPlacement() const;

private:
    void getShapeBox(double box[6], const Qx3DTMatrix& m) const override;
    void copyValues(const QxMetaEllipsoidElement& other);

    double radius[3] = {1.0, 1.0, 1.0};
    std::uint32_t exponent[3] = {2, 2, 2};
    double powerScale = 0.0;
    // worldToLocal in floats as evaluate uses it; without a warp scaled so
    // that the influence region is the unit box.
    float fieldToLocal[12] = {};
    bool plainEllipsoid = true;
    Qx3DPoint warpedCentre;
};
