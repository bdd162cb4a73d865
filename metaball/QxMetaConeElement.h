#pragma once
// The cone metaball element: a solid circular cone along its local z axis,
// base plane below and apex above the centre, with its rim and apex rounded.
// The core cone (base radius radius - 0.5458 x corner, half height
// height / 2 - 0.5458 x corner) is the 0.5 level of a lone cone of weight 1;
// deeper than the rounding radius 0.4542 x corner inside it the field is the
// weight.

#include "metaball/QxMetaAxialElement.h"

class QxMetaConeElement final : public QxMetaAxialElement {
public:
    // Throws std::invalid_argument when the weight or softness is not finite.
    // Softness: not below 1 gives 1, negative gives 0. The corner is limited
    // to the smallest of corner, radius and height / 2. Angles in degrees. No
    // warp.
    QxMetaConeElement(const QxMetaAxialShape& shape, QxMetaColour8 colour,
                      QxModelFigure* ownerFigure);
    // Copies share the warp pointer (the figure owns the warp), start without
    // a group and clamp nothing.
    QxMetaConeElement(const QxMetaConeElement& other);
    QxMetaConeElement& operator=(const QxMetaConeElement& other);

    // Recomputes the cached frame, core and side-line values and the field box.
    void update() override;

    double evaluate(double x, double y, double z) const override;

    double getCoreHalfHeight() const { return coreHalfHeight; }
    double getCoreBaseRadius() const { return coreBaseRadius; }

private:
    double coreHalfHeight = 0.0;
    double coreBaseRadius = 0.0;
    double sideRadial = 1.0;
    double sideAxial = 0.0;
    double sideOffset = 0.0;
};
