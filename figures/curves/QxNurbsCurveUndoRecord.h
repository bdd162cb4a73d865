#pragma once
// "曲線の属性の変更": everything an edit of a curve figure may change except
// its group and centre (shape, material, whole-figure and part selection,
// display settings, radius). Undo and redo perform the same exchange.

#include "figures/core/QxUndoRecord.h"

#include <memory>
#include <vector>

class QxMaterial;
class QxNurbsCurve;
class QxNurbsCurveFigure;

class QxNurbsCurveUndoRecord : public QxUndoRecord {
public:
    // Captures the figure as it is now.
    explicit QxNurbsCurveUndoRecord(QxNurbsCurveFigure* figure);
    ~QxNurbsCurveUndoRecord() override;

    void getName(std::u16string& out) const override { out = u"曲線の属性の変更"; }

    const QxNurbsCurve* getStoredCurve() const noexcept { return curve.get(); }

protected:
    bool doUndo() override;
    bool doRedo() override { return doUndo(); }

private:
    bool selected;
    std::vector<bool> partSelection;
    bool showCurve;
    bool showControlPolygon;
    float radius;
    int drawPrecision;
    std::unique_ptr<QxNurbsCurve> curve;
    QxMaterial* material;
    QxNurbsCurveFigure* figure;
};
