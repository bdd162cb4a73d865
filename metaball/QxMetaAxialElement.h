#pragma once
// What the cone and cylinder elements share: a solid around the local z axis
// given by a radius, a height and a corner (the rounding band), placed by a
// centre and three angles (degrees, local frame Rz * Ry * Rx), with a weight,
// a softness and an optional warp. The field box is the local box (+-radius,
// +-radius, +-height / 2) under the placement (and the warp), not every point
// where the contribution is positive. A kind adds its own cached values in
// update() and its field in evaluate().

#include "metaball/QxMetaTurnedElement.h"

// What an axial kind is made from: the placement, the radius, the height and
// the corner.
struct QxMetaAxialShape {
    QxMetaTurnedValues placed;
    double radius = 0.0;
    double height = 0.0;
    double corner = 0.0;
};

class QxMetaAxialElement : public QxMetaTurnedElement {
public:
    // Stores the values unchanged (the corner is not limited), then update.
    void setParameters(double radius, double height, double corner, double angleX, double angleY,
                       double angleZ, const Qx3DPoint& centre);
    // Recomputes the placement, the rounding radius and the field box; the
    // kinds add their own values.
    void update() override;

    double getRadius() const { return radius; }
    double getHeight() const { return height; }
    double getCorner() const { return corner; }
    double getRoundingRadius() const { return roundingRadius; }
    // T(centre) * Rz * Ry * Rx.
    Qx3DTMatrix localToWorld() const;

protected:
    // Throws std::invalid_argument (naming the kind) when the weight or
    // softness is not finite. Softness clamped as in setSoftness; the corner
    // limited to the smallest of corner, radius and height / 2. No warp. The
    // kind runs update once its own values are set.
    QxMetaAxialElement(const char* kind, const QxMetaFalloff& kernel, const QxMetaAxialShape& shape,
                       QxMetaColour8 colour, QxModelFigure* ownerFigure);
    // Copies share the warp pointer (the figure owns the warp), start without
    // a group and clamp nothing; the kind runs update.
    QxMetaAxialElement(const QxMetaAxialElement& other);
    QxMetaAxialElement& operator=(const QxMetaAxialElement& other);

    // The contribution for the blend sum s of the rounding bands (1 deep
    // inside, falling towards the shown surface and beyond), with the
    // softness applied.
    double softValue(double s) const;

    double radius = 0.0;
    double height = 0.0;
    double corner = 0.0;
    double roundingRadius = 0.0;
    double roundingRadiusInverse = 0.0;

private:
    void getShapeBox(double box[6], const Qx3DTMatrix& m) const override;
};
