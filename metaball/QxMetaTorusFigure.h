#pragma once
// The torus metaball figure (type 11): a document figure whose shape is a
// QxMetaTorusElement. It keeps its own copies of centre, angles (degrees) and
// both radii, which run ahead of the element during a deferred drag.

#include "metaball/QxMetaKindFigure.h"

#include <vector>

class QxMetaTorusDrawer;
class QxMetaTorusElement;
class QxUndoRecord;

class QxMetaTorusFigure
    : public QxMetaCentredKindFigure<QxMetaTorusFigure, QxMetaTorusElement, QxMetaTorusDrawer> {
public:
    // No shape, flags clear, centre at the origin, no warp.
    QxMetaTorusFigure();
    // A copy of the other figure (see assign), not in the field until the
    // document adds it.
    QxMetaTorusFigure(const QxMetaTorusFigure& other);
    QxMetaTorusFigure& operator=(const QxMetaTorusFigure&) = delete;
    ~QxMetaTorusFigure() override;

    // Adopts a QxMetaTorusElement (anything else is deleted, leaving no shape),
    // takes its centre, angles and radii, inside the bracket. Only inChange is
    // cleared: a suspended edit stays suspended.
    void setShape(Qx3DFigure* newShape) override;
    // After a deferred drag: applies the figure's copies to the element.
    void endChange() override;
    // Keeps the proportion of the radii: the new outer radius is the shorter
    // of the images of the local x and y radius vectors.
    bool transform(const Qx3DTMatrix& m) override;
    // Works on the visible shape: the visible outer radius follows the x or y
    // image that changed more, the visible tube the z image.
    QxUndoRecord* transformWithUndo(const Qx3DTMatrix& m) override;
    QxUndoRecord* deform(const QxPointwiseTransform& pointwise) override;

    int getType() const override { return kFigureMetaTorus; }

    // The attribute dialog over the selected figures of this kind, applied
    // with one undo record per figure into the compound record; false when
    // cancelled or when no dialog is installed.
    static bool editAttributes(const std::vector<QxMetaTorusFigure*>& figures,
                               QxCompoundUndoRecord& record, QxDocumentServices& document);
    // Base copy, a copy of the other's element and a clone of its warp.
    void assign(const QxModelFigure& source) override;

    // Element parameters, then the figure's copies. No bracket: callers bracket.
    void setShapeParameters(double outer, double inner, double ax, double ay, double az,
                            const Qx3DPoint& centre);
    // centre += d, as move.
    void moveCentreBy(const Qx3DPoint& d);

    double getAngleX() const noexcept { return angleX; }
    double getAngleY() const noexcept { return angleY; }
    double getAngleZ() const noexcept { return angleZ; }
    double getOuterRadius() const noexcept { return outerRadius; }
    double getInnerRadius() const noexcept { return innerRadius; }
    // T(centre) * R from the figure's copies.
    Qx3DTMatrix getPlacement() const;

protected:
    void translateBy(const Qx3DPoint& d) override;
    // Turns the centre about the pivot and the frame with it.
    void turnAbout(const Qx3DTMatrix& r, const Qx3DPoint& pivot) override;

private:
    // Element := the figure's copies.
    void pushToElement();
    // Warp sized to the visible shape of the current radii.
    void resizeWarpForRadii();

    double angleX = 0.0;
    double angleY = 0.0;
    double angleZ = 0.0;
    double outerRadius = 0.0;
    double innerRadius = 0.0;
};

extern template class QxMetaKindFigure<QxMetaTorusFigure, QxMetaTorusElement, QxMetaTorusDrawer>;
