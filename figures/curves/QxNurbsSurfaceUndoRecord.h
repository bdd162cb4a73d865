#pragma once
// "曲面の属性の変更": everything an edit of a surface figure may change except
// its group — shape, material, whole-figure and part selection, display
// switches, drawing precision and both trim-curve lists. Undo and redo are the
// same exchange between the record and the figure.

#include "figures/core/QxUndoRecord.h"
#include "nurbs/QxBSplineCurve.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"

#include <memory>
#include <vector>

class QxMaterial;
class QxNurbsSurfaceFigure;

class QxNurbsSurfaceUndoRecord : public QxUndoRecord {
public:
    // Captures the figure as it is now (trim curves deep-copied).
    explicit QxNurbsSurfaceUndoRecord(QxNurbsSurfaceFigure* target);
    ~QxNurbsSurfaceUndoRecord() override;

    void getName(std::u16string& out) const override { out = u"曲面の属性の変更"; }

    const QxNurbsSurface* getStoredShape() const noexcept { return shape.get(); }

protected:
    bool doUndo() override;
    bool doRedo() override { return doUndo(); }

private:
    bool selected;
    std::vector<bool> partSelection;
    bool showWireframe;
    bool showSurface;
    bool showControlPolygon;
    int drawPrecision;
    std::unique_ptr<QxNurbsSurface> shape;
    QxMaterial* material;
    QxNurbsSurfaceFigure* figure;
    std::vector<std::unique_ptr<QxNurbsCurve>> trimCurves;
    std::vector<std::unique_ptr<QxBSplineCurve>> trimParameterCurves;
};
