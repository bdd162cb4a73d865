#pragma once
// The undo record of a curve metaball figure's attributes, named
// "曲線メタボールの属性の変更": a copy of the element (curve, radius, weight,
// softness), both draw flags, the drawing divisions, material and selection.
// Undo and redo are the same swap; the element is re-added at the end of
// every swap.

#include "metaball/QxMetaUndoRecord.h"

#include <memory>
#include <string>

class QxMetaCurveElement;
class QxMetaCurveFigure;

class QxMetaCurveUndoRecord : public QxMetaUndoRecord {
public:
    // Snapshots the figure's current state.
    explicit QxMetaCurveUndoRecord(QxMetaCurveFigure& figure);
    ~QxMetaCurveUndoRecord() override;

    void getName(std::u16string& out) const override;

    QxMetaCurveFigure* getFigure() const noexcept { return figure; }
    // The stored element (the state the next swap puts back); null when the
    // figure had none.
    const QxMetaCurveElement* getStoredElement() const noexcept { return element.get(); }

protected:
    void swapShape() override;

private:
    bool drawCurve;
    bool drawControlPolygon;
    int divisions;
    QxMetaCurveFigure* figure;
    std::unique_ptr<QxMetaCurveElement> element;
};
