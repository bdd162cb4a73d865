#pragma once
// What the metaball kinds placed by a centre and three angles (degrees, local
// frame Rz * Ry * Rx) share: the placement values, the softness and its
// complement, and that moving the element, warping it or placing it anew
// recomputes the kind's cached values through update().

#include "metaball/QxMetaBoundedElement.h"
#include "metaball/QxMetaColour8.h"
#include "metaball/QxMetaTurnedValues.h"

#include "geometry/Qx3DPoint.h"

class QxMetaFalloff;

class QxMetaTurnedElement : public QxMetaBoundedElement {
public:
    // Recomputes the kind's placement, field box and cached values.
    virtual void update() = 0;

    // Shape part. transform moves the centre only.
    bool transform(const Qx3DTMatrix& m) override;

    // The warp is not owned; null removes it. Updates.
    void setWarp(const QxMetaWarp* warp);
    // Refuses a value that is not finite (false, element unchanged); clamped
    // to [0, 1], the complement kept in step.
    bool setSoftness(double value);

    double getSoftness() const { return softness; }
    double getSoftnessComplement() const { return softnessComplement; }
    double getAngleX() const { return angle[0]; }
    double getAngleY() const { return angle[1]; }
    double getAngleZ() const { return angle[2]; }
    const Qx3DPoint& getCentrePoint() const { return centre; }

protected:
    // Throws std::invalid_argument (naming the kind) when the weight or
    // softness is not finite. Softness clamped as in setSoftness; no warp.
    // The kind runs update once its own values are set.
    QxMetaTurnedElement(const char* kind, const QxMetaFalloff& kernel,
                        const QxMetaTurnedValues& placed, QxMetaColour8 colour,
                        QxModelFigure* ownerFigure);
    // Copies share the warp pointer (the figure owns the warp).
    QxMetaTurnedElement(const QxMetaTurnedElement&) = default;
    QxMetaTurnedElement& operator=(const QxMetaTurnedElement&) = default;

    // Stores the placement without updating.
    void place(double angleX, double angleY, double angleZ, const Qx3DPoint& centre);
    // The local point of a world point through worldToLocal, in float as the
    // field is evaluated, the warp undone.
    void toLocal(double wx, double wy, double wz, float& lx, float& ly, float& lz) const;

    double softness = 1.0;
    double softnessComplement = 0.0;
    double angle[3] = {0, 0, 0};
    Qx3DPoint centre;
    // The first three rows of the world-to-local map, set by the kind's update.
    double worldToLocal[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
};
