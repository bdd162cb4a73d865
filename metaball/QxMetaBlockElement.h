#pragma once
// What the box and pyramid elements share: a solid given by three sizes along
// the local axes and a corner (the rounding band), placed by a centre and
// three angles (degrees, local frame Rz * Ry * Rx), with a weight, a softness
// and an optional warp. The field box is the local box (+-size / 2) under the
// placement (and the warp). A kind adds its own cached values in update() and
// its field in evaluate(), whose band sum goes through softValue.

#include "metaball/QxMetaTurnedElement.h"

// What a block kind is made from: the placement, the three sizes and the
// corner.
struct QxMetaBlockShape {
    QxMetaTurnedValues placed;
    double size[3] = {0, 0, 0};
    double corner = 0.0;
};

class QxMetaBlockElement : public QxMetaTurnedElement {
public:
    // The smallest size the element evaluates with; smaller sizes are raised.
    static constexpr double minimumSize = 5e-05;
    // 1 - (1 / 0.454202018947407)^3: below this sum no face lets anything through.
    static constexpr double fieldCutoff = -9.672172072454716;

    // Stores the values unchanged (sizes below minimumSize are still raised).
    void setParameters(double size0, double size1, double size2, double corner, double angleX,
                       double angleY, double angleZ, const Qx3DPoint& centre);
    // Raises the sizes, recomputes the placement, the field box and the warped
    // centre; the kinds add their own values.
    void update() override;

    // The world image of the (warped) local origin.
    bool getCentre(double& x, double& y, double& z) const override;

    double getSize(int axis) const { return size[axis]; }
    double getCorner() const { return corner; }
    const Qx3DPoint& getWarpedCentre() const { return warpedCentre; }

protected:
    // Softness clamped to [0, 1]; corner limited to half the smallest size.
    // Throws std::invalid_argument (naming the kind) when the weight or
    // softness is not finite. No warp. The kind runs update once its own
    // values are set.
    QxMetaBlockElement(const char* kind, const QxMetaFalloff& kernel, const QxMetaBlockShape& shape,
                       QxMetaColour8 colour, QxModelFigure* ownerFigure);
    QxMetaBlockElement(const QxMetaBlockElement&) = default;
    QxMetaBlockElement& operator=(const QxMetaBlockElement&) = default;

    // T(centre) * Rz * Ry * Rx.
    Qx3DTMatrix localToWorld() const;
    // The contribution for the band sum s (1 deep inside, falling towards the
    // shown surface and beyond), with the softness applied; s at or above
    // fieldCutoff.
    double softValue(double s) const;

    double size[3] = {minimumSize, minimumSize, minimumSize};
    double corner = 0.0;
    Qx3DPoint warpedCentre;
};
