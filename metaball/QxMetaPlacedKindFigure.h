#pragma once
// The figure part shared by the metaball kinds placed by a centre and three
// angles in degrees (box, pyramid, cone, cylinder, ellipsoid, torus). The
// figure keeps its own copies of the placement and of the kind's sizes,
// which run ahead of the element during a deferred drag; this part adopts,
// copies, moves and commits them, the kind says how its sizes are read and
// how the copies reach the element.
//
// Element needs getCentrePoint() and getAngleX/Y/Z(); UndoRecord a
// constructor from Derived&. The members are defined in QxMetaPlacedKindFigureImpl.h (see
// QxMetaKindFigure.h).

#include "metaball/QxMetaKindFigure.h"

class QxPointwiseTransform;
class QxUndoRecord;

template <class Derived, class Element, class Drawer, class UndoRecord>
class QxMetaPlacedKindFigure : public QxMetaCentredKindFigure<Derived, Element, Drawer> {
public:
    // After a deferred drag: the figure's copies reach the element.
    void endChange() override;
    // The record of the state before, then transform by the deformation's
    // matrix at the centre.
    QxUndoRecord* deform(const QxPointwiseTransform& pointwise) override;
    // centre += offset, as move.
    void moveCentre(const Qx3DPoint& offset);

    double getAngleX() const noexcept { return angle[0]; }
    double getAngleY() const noexcept { return angle[1]; }
    double getAngleZ() const noexcept { return angle[2]; }

protected:
    using QxMetaCentredKindFigure<Derived, Element, Drawer>::centre;

    void translateBy(const Qx3DPoint& d) override;

    // Element := the figure's copies.
    virtual void pushToElement() = 0;
    // The kind's sizes := those of the element, of the other figure.
    virtual void takeSizes(const Element& element) = 0;
    virtual void takeSizes(const Derived& other) = 0;

    // Outside a drag: the copies reach the element and the element goes
    // back into the field (the geometric half of the bracket).
    void commitGeometry();
    // Angles (degrees) of the frame whose local x and z axes point along x
    // and z.
    void takeFrameAngles(const Qx3DPoint& x, const Qx3DPoint& z);
    // The same for the round kinds (ellipsoid, torus), which convert the
    // radians by dividing by pi / 180, and only where the frame is defined
    // (parallel axes keep the angles); with `collapsedGivesZero` an axis
    // shorter than 1e-9 gives angles 0 instead.
    void takeRoundFrameAngles(const Qx3DPoint& x, const Qx3DPoint& z, bool collapsedGivesZero);

    double angle[3] = {0, 0, 0};

private:
    // centre, angles and sizes := the element's, the other figure's.
    void takeValues(Element& element) override;
    void takeValues(const Derived& other) override;
};
