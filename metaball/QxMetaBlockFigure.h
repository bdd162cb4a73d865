#pragma once
// The figure part shared by the metaball kinds placed as a block: a centre,
// three angles in degrees and three sizes along the local axes with a corner
// band (box and pyramid). The figure keeps its own copies of these values,
// which run ahead of the element during a deferred drag. Transforms make the
// shown block (each size less 2 x 0.545797981052593 x corner) follow the
// matrix: its half axes become the images of the shown half axes, the corner
// never changes.
//
// Element needs setParameters(size0, size1, size2, corner, angleX, angleY,
// angleZ, centre), getSize(i), getCorner(), getAngleX/Y/Z() and
// getCentrePoint(); UndoRecord a constructor from Derived&. The members are
// defined in QxMetaBlockFigureImpl.h (see QxMetaKindFigure.h).

#include "metaball/QxMetaKindFigure.h"

#include <vector>

class QxPointwiseTransform;
class QxUndoRecord;

template <class Derived, class Element, class Drawer, class UndoRecord>
class QxMetaBlockFigure : public QxMetaCentredKindFigure<Derived, Element, Drawer> {
public:
    // Adopts an Element (anything else is deleted and the figure is left
    // without shape): placement and sizes copied, the figure's warp handed
    // over, withdrawn and re-added around the change.
    void setShape(Qx3DFigure* newShape) override;
    void endChange() override;
    bool transform(const Qx3DTMatrix& m) override;
    // The record of the state before, then the same result as transform.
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
    void setBlockParameters(double size0, double size1, double size2, double corner, double angleX,
                            double angleY, double angleZ, const Qx3DPoint& centre);
    // centre += offset, as move.
    void moveCentre(const Qx3DPoint& offset);

    double getAngleX() const noexcept { return angle[0]; }
    double getAngleY() const noexcept { return angle[1]; }
    double getAngleZ() const noexcept { return angle[2]; }
    double getSize(int axis) const noexcept { return size[axis]; }
    double getCorner() const noexcept { return corner; }
    // The size of the shown block along an axis: size - 2 x corner +
    // 2 x 0.454202018947407 x corner.
    double getShownSize(int axis) const noexcept;

protected:
    using QxMetaCentredKindFigure<Derived, Element, Drawer>::centre;

    void translateBy(const Qx3DPoint& d) override;
    // The frame turns with the centre.
    void turnAbout(const Qx3DTMatrix& r, const Qx3DPoint& pivot) override;

private:
    // Element parameters := the figure's copies.
    void pushToElement();
    // centre := m * centre and the frame turned by the linear part of m,
    // inside the geometric bracket (m is a rigid motion).
    void moveRigidly(const Qx3DTMatrix& m);
    // New sizes from the shown half axes; angles from the first and third;
    // the warp resized; then the element and the geometric re-add.
    void applyAxes(const Qx3DPoint& x, const Qx3DPoint& y, const Qx3DPoint& z);

    double angle[3] = {0, 0, 0};
    double size[3] = {0, 0, 0};
    double corner = 0.0;
};
