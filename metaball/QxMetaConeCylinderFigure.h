#pragma once
// The figure part shared by the cone and cylinder metaballs: a centre, three
// angles in degrees, a radius, a height along local z and a corner band. The
// figure keeps its own copies of these values, which run ahead of the element
// during a deferred drag. Every size change keeps the band 0.5458 x corner
// and scales the shown part; transform takes the smaller of the images of the
// local x and y radius vectors, transformWithUndo the one that changed more
// (on a tie the y one).
//
// Element needs setParameters(radius, height, corner, angleX, angleY, angleZ,
// centre) and the matching getters; UndoRecord a constructor from Derived&;
// Derived a static constexpr bool setShapeHandsWarp (whether setShape(element)
// gives the new element the figure's warp or leaves the pointer it carries).
// The members are defined in QxMetaConeCylinderFigureImpl.h (see
// QxMetaKindFigure.h).

#include "metaball/QxMetaKindFigure.h"

#include <vector>

class QxPointwiseTransform;
class QxUndoRecord;

template <class Derived, class Element, class Drawer, class UndoRecord>
class QxMetaConeCylinderFigure : public QxMetaCentredKindFigure<Derived, Element, Drawer> {
public:
    // Adopts an Element (anything else is deleted and the figure is left
    // without shape): placement and sizes copied, withdrawn and re-added
    // around the change; inChange and suspended cleared.
    void setShape(Qx3DFigure* newShape) override;
    void endChange() override;
    bool transform(const Qx3DTMatrix& m) override;
    // The record of the state before, then the shown shape follows the images
    // of the shown half axes.
    QxUndoRecord* transformWithUndo(const Qx3DTMatrix& m) override;
    // The record of the state before, then transform by the deformation's
    // matrix at the centre.
    QxUndoRecord* deform(const QxPointwiseTransform& pointwise) override;
    // copyFrom when source is of the same kind.
    void assign(const QxModelFigure& source) override;

    // Base copy, a copy of the other's element and a clone of its warp,
    // inside the bracket.
    void copyFrom(const Derived& other);
    // Element setParameters, then the figure's copies; angles in degrees. No
    // bracket: callers bracket.
    void setShapeParameters(const Qx3DPoint& centre, double radius, double height, double corner,
                            double angleX, double angleY, double angleZ);
    // centre += offset, as move.
    void moveCentre(const Qx3DPoint& offset);

    double getAngleX() const noexcept { return angle[0]; }
    double getAngleY() const noexcept { return angle[1]; }
    double getAngleZ() const noexcept { return angle[2]; }
    double getRadius() const noexcept { return radius; }
    double getHeight() const noexcept { return height; }
    double getCorner() const noexcept { return corner; }
    // The shown sizes: 0.4542 x corner, radius - 0.5458 x corner and
    // height - 2 x 0.5458 x corner.
    double getRoundingRadius() const noexcept;
    double getVisibleRadius() const noexcept;
    double getVisibleHeight() const noexcept;
    // T(centre) * Rz * Ry * Rx from the figure's copies.
    Qx3DTMatrix getPlacement() const;

protected:
    using QxMetaCentredKindFigure<Derived, Element, Drawer>::centre;

    void translateBy(const Qx3DPoint& d) override;
    // The frame turns with the centre.
    void turnAbout(const Qx3DTMatrix& r, const Qx3DPoint& pivot) override;

private:
    // Element parameters := the figure's copies.
    void pushToElement();
    // Angles from the images x and z, radius from the chosen length, height
    // from the z image; the warp resized; then the element and the geometric
    // re-add.
    void applyAxes(const Qx3DPoint& x, const Qx3DPoint& z, double shownRadius);

    double angle[3] = {0, 0, 0};
    double radius = 0.0;
    double height = 0.0;
    double corner = 0.0;
};
