#pragma once
// The figure part shared by the metaball kinds placed as a block: a centre,
// three angles in degrees and three sizes along the local axes with a corner
// band (box and pyramid). Transforms make the shown block (each size less
// 2 x 0.545797981052593 x corner) follow the matrix: its half axes become
// the images of the shown half axes, the corner never changes.
//
// Element needs, besides what QxMetaPlacedKindFigure needs,
// setParameters(size0, size1, size2, corner, angleX, angleY, angleZ, centre),
// getSize(i) and getCorner(). The members are defined in
// QxMetaBlockFigureImpl.h (see QxMetaKindFigure.h).

#include "metaball/QxMetaPlacedKindFigure.h"

class QxUndoRecord;

template <class Derived, class Element, class Drawer, class UndoRecord>
class QxMetaBlockFigure : public QxMetaPlacedKindFigure<Derived, Element, Drawer, UndoRecord> {
public:
    bool transform(const Qx3DTMatrix& m) override;
    // The record of the state before, then the same result as transform.
    QxUndoRecord* transformWithUndo(const Qx3DTMatrix& m) override;

    // Element setParameters, then the figure's copies; angles in degrees. No
    // bracket: callers bracket.
    void setBlockParameters(double size0, double size1, double size2, double corner, double angleX,
                            double angleY, double angleZ, const Qx3DPoint& centre);

    double getSize(int axis) const noexcept { return size[axis]; }
    double getCorner() const noexcept { return corner; }
    // The size of the shown block along an axis: size - 2 x corner +
    // 2 x 0.454202018947407 x corner.
    double getShownSize(int axis) const noexcept;

protected:
    using QxMetaPlacedKindFigure<Derived, Element, Drawer, UndoRecord>::centre;
    using QxMetaPlacedKindFigure<Derived, Element, Drawer, UndoRecord>::angle;

    // The frame turns with the centre.
    void turnAbout(const Qx3DTMatrix& r, const Qx3DPoint& pivot) override;
    void pushToElement() override;
    void takeSizes(const Element& element) override;
    void takeSizes(const Derived& other) override;

private:
    // centre := m * centre and the frame turned by the linear part of m,
    // inside the geometric bracket (m is a rigid motion).
    void moveRigidly(const Qx3DTMatrix& m);
    // New sizes from the shown half axes; angles from the first and third;
    // the warp resized; then the element and the geometric re-add.
    void applyAxes(const Qx3DPoint& x, const Qx3DPoint& y, const Qx3DPoint& z);

    double size[3] = {0, 0, 0};
    double corner = 0.0;
};
