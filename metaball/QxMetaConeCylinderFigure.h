#pragma once
// The figure part shared by the cone and cylinder metaballs: a centre, three
// angles in degrees, a radius, a height along local z and a corner band.
// Every size change keeps the band 0.5458 x corner and scales the shown part;
// transform takes the smaller of the images of the local x and y radius
// vectors, transformWithUndo the one that changed more (on a tie the y one).
//
// Element needs, besides what QxMetaPlacedKindFigure needs,
// setParameters(radius, height, corner, angleX, angleY, angleZ, centre),
// getRadius(), getHeight() and getCorner(); Derived says whether setShape
// hands the figure's warp to the new element (setShapeHandsWarp). The
// members are defined in QxMetaConeCylinderFigureImpl.h (see
// QxMetaKindFigure.h).

#include "metaball/QxMetaPlacedKindFigure.h"

class QxUndoRecord;

template <class Derived, class Element, class Drawer, class UndoRecord>
class QxMetaConeCylinderFigure
    : public QxMetaPlacedKindFigure<Derived, Element, Drawer, UndoRecord> {
public:
    bool transform(const Qx3DTMatrix& m) override;
    // The record of the state before, then the shown shape follows the images
    // of the shown half axes.
    QxUndoRecord* transformWithUndo(const Qx3DTMatrix& m) override;

    // Element setParameters, then the figure's copies; angles in degrees. No
    // bracket: callers bracket.
    void setShapeParameters(const Qx3DPoint& centre, double radius, double height, double corner,
                            double angleX, double angleY, double angleZ);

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
    using QxMetaPlacedKindFigure<Derived, Element, Drawer, UndoRecord>::centre;
    using QxMetaPlacedKindFigure<Derived, Element, Drawer, UndoRecord>::angle;

    // The frame turns with the centre.
    void turnAbout(const Qx3DTMatrix& r, const Qx3DPoint& pivot) override;
    void pushToElement() override;
    void takeSizes(const Element& element) override;
    void takeSizes(const Derived& other) override;

private:
    // Angles from the images x and z, radius from the chosen length, height
    // from the z image; the warp resized; then the element and the geometric
    // re-add.
    void applyAxes(const Qx3DPoint& x, const Qx3DPoint& z, double shownRadius);

    double radius = 0.0;
    double height = 0.0;
    double corner = 0.0;
};
