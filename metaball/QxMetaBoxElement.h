#pragma once
// The box metaball element: a box with edges and corners rounded in the cubic
// norm, turned freely in space. Inside the inner box (half extents
// width / 2 - corner) the field is the weight; the shown surface (0.5 x weight
// for a lone box) runs through the faces of the shown box, whose half extents
// are width / 2 - corner + 0.454202018947407 x corner.

#include "metaball/QxMetaBlockElement.h"

class QxMetaBoxElement final : public QxMetaBlockElement {
public:
    // The smallest width the element evaluates with; smaller widths are raised.
    static constexpr double minimumWidth = minimumSize;

    // Softness clamped to [0, 1]; corner limited to half the smallest width.
    // Throws std::invalid_argument when the weight or softness is not finite.
    // Angles in degrees. No warp.
    // The sizes are the widths along x, y and z.
    QxMetaBoxElement(const QxMetaBlockShape& shape, QxMetaColour8 colour,
                     QxModelFigure* ownerFigure);
    // Copies share the warp pointer (the figure owns the warp), start without
    // a group and clamp nothing.
    QxMetaBoxElement(const QxMetaBoxElement& other);
    QxMetaBoxElement& operator=(const QxMetaBoxElement& other);

    // The block's values, then the shown box.
    void update() override;

    double evaluate(double x, double y, double z) const override;

    double getWidthX() const { return size[0]; }
    double getWidthY() const { return size[1]; }
    double getWidthZ() const { return size[2]; }

private:
    void getShapeBox(double box[6], const Qx3DTMatrix& m) const override;

    double surfaceHalf[3] = {0, 0, 0};
    double surfaceCorner = 0.0;
    double inverseSurfaceCorner = 0.0;
};
