#pragma once
// The cylinder metaball element: a cylinder along its local z axis with its
// edges rounded, solid when both ends are closed, otherwise a tube whose wall
// (2 x 0.4542 x corner thick, centred on radius - corner) is closed by a plate
// at a capped end. The shown cylinder (radius - 0.5458 x corner, height
// - 2 x 0.5458 x corner) is the 0.5 level of a lone element of weight 1.

#include "metaball/QxMetaAxialElement.h"

class QxMetaCylinderElement final : public QxMetaAxialElement {
public:
    // Throws std::invalid_argument when the weight or softness is not finite.
    // Softness clamped to [0, 1]; corner limited to the smallest of corner,
    // radius and height / 2. Angles in degrees. No warp.
    QxMetaCylinderElement(const QxMetaAxialShape& shape, bool capTop, bool capBottom,
                          QxMetaColour8 colour, QxModelFigure* ownerFigure);
    // Copies share the warp pointer (the figure owns the warp), start without
    // a group and clamp nothing.
    QxMetaCylinderElement(const QxMetaCylinderElement& other);
    QxMetaCylinderElement& operator=(const QxMetaCylinderElement& other);

    // Recomputes the cached frame, core and cavity values and the field box.
    void update() override;

    double evaluate(double x, double y, double z) const override;
    // Closed: the centre of the field box. A tube's centre lies in its hollow,
    // so the point is taken on the wall's middle circle at an angle drawn from
    // the shared quasi-random sequence: a different point on every call.
    bool getCentre(double& x, double& y, double& z) const override;
    // Closed: the centre of the field box; a tube: its wall's middle circle
    // on the local x axis.
    bool getSeedPoint(double& x, double& y, double& z) const override;

    void setCaps(bool top, bool bottom) {
        capTop = top;
        capBottom = bottom;
    }
    bool hasCapTop() const { return capTop; }
    bool hasCapBottom() const { return capBottom; }
    double getCoreRadius() const { return coreRadius; }
    double getCoreHalfHeight() const { return coreHalfHeight; }

private:
    // The world point of the wall's middle circle at a local angle (radians).
    void wallPoint(double theta, double& x, double& y, double& z) const;

    bool capTop = true;
    bool capBottom = true;
    double coreHalfHeight = 0.0;
    double coreRadius = 0.0;
    double cavityRadius = 0.0;
    double cavityHalfHeight = 0.0;
};
