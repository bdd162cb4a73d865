#pragma once
// The pyramid metaball element: a solid pyramid on a rectangular base whose
// faces fall off over a band of width `corner`, rounding its edges and apex.
// The local z axis runs through the apex; the origin lies halfway between the
// base plane and the apex. Its sizes are the bottom width, the bottom height
// and the height.

#include "metaball/QxMetaBlockElement.h"

class QxMetaPyramidElement final : public QxMetaBlockElement {
public:
    // Softness clamped to [0, 1]; corner limited to half the smallest size.
    // Throws std::invalid_argument when the weight or softness is not finite.
    // Angles in degrees. No warp.
    // The sizes are the bottom width (x), the bottom height (y) and the
    // height (z).
    QxMetaPyramidElement(const QxMetaBlockShape& shape, QxMetaColour8 colour,
                         QxModelFigure* ownerFigure);
    // Copies share the warp pointer (the figure owns the warp) and clamp nothing.
    QxMetaPyramidElement(const QxMetaPyramidElement&) = default;
    QxMetaPyramidElement& operator=(const QxMetaPyramidElement&) = default;

    // The block's values, then the core and the face coefficients.
    void update() override;

    double evaluate(double x, double y, double z) const override;

    double getBottomWidth() const { return size[0]; }
    double getBottomHeight() const { return size[1]; }
    double getHeight() const { return size[2]; }
    double getRoundingRadius() const { return roundingRadius; }
    double getCoreHalfWidth() const { return coreHalfWidth; }
    double getCoreHalfDepth() const { return coreHalfDepth; }
    double getCoreHalfHeight() const { return coreHalfHeight; }

private:
    void getShapeBox(double box[6], const Qx3DTMatrix& m) const override;

    double coreHalfWidth = 0.0;
    double coreHalfDepth = 0.0;
    double coreHalfHeight = 0.0;
    double roundingRadius = 0.0;
    double roundingRadiusInverse = 0.0;
    // Face coefficients: index 0 for the x faces, 1 for the y faces.
    double sideRadial[2] = {0, 0};
    double sideAxial[2] = {0, 0};
    double sideOffset[2] = {0, 0};
};
