#pragma once
// The torus metaball figure (type 11): a document figure whose shape is a
// QxMetaTorusElement. It keeps its own copies of centre, angles (degrees) and
// both radii, which run ahead of the element during a deferred drag.

#include "metaball/QxMetaPlacedKindFigure.h"

#include <vector>

class QxMetaTorusDrawer;
class QxMetaTorusElement;
class QxMetaTorusUndoRecord;
class QxUndoRecord;

class QxMetaTorusFigure : public QxMetaPlacedKindFigure<QxMetaTorusFigure, QxMetaTorusElement,
                                                        QxMetaTorusDrawer, QxMetaTorusUndoRecord> {
public:
    // setShape clears only inChange: a suspended edit stays suspended.
    static constexpr bool setShapeClearsSuspended = false;

    // No shape, flags clear, centre at the origin, no warp.
    QxMetaTorusFigure();
    // A copy of the other figure (see copyFrom), not in the field until the
    // document adds it.
    QxMetaTorusFigure(const QxMetaTorusFigure& other);
    QxMetaTorusFigure& operator=(const QxMetaTorusFigure&) = delete;
    ~QxMetaTorusFigure() override;

    // Keeps the proportion of the radii: the new outer radius is the shorter
    // of the images of the local x and y radius vectors.
    bool transform(const Qx3DTMatrix& m) override;
    // Works on the visible shape: the visible outer radius follows the x or y
    // image that changed more, the visible tube the z image.
    QxUndoRecord* transformWithUndo(const Qx3DTMatrix& m) override;

    int getType() const override { return kFigureMetaTorus; }

    // The attribute dialog over the selected figures of this kind, applied
    // with one undo record per figure into the compound record; false when
    // cancelled or when no dialog is installed.
    static bool editAttributes(const std::vector<QxMetaTorusFigure*>& figures,
                               QxCompoundUndoRecord& record, QxDocumentServices& document);
    // Element parameters, then the figure's copies. No bracket: callers bracket.
    void setShapeParameters(double outer, double inner, double ax, double ay, double az,
                            const Qx3DPoint& centre);

    double getOuterRadius() const noexcept { return outerRadius; }
    double getInnerRadius() const noexcept { return innerRadius; }
    // T(centre) * R from the figure's copies.
    Qx3DTMatrix getPlacement() const;

protected:
    // Turns the centre about the pivot and the frame with it.
    void turnAbout(const Qx3DTMatrix& r, const Qx3DPoint& pivot) override;
    // The warp handed over, then element := the figure's copies.
    void pushToElement() override;
    void takeSizes(const QxMetaTorusElement& element) override;
    void takeSizes(const QxMetaTorusFigure& other) override;

private:
    // Warp sized to the visible shape of the current radii.
    void resizeWarpForRadii();

    double outerRadius = 0.0;
    double innerRadius = 0.0;
};

extern template class QxMetaKindFigure<QxMetaTorusFigure, QxMetaTorusElement, QxMetaTorusDrawer>;
extern template class QxMetaPlacedKindFigure<QxMetaTorusFigure, QxMetaTorusElement,
                                             QxMetaTorusDrawer, QxMetaTorusUndoRecord>;
