#pragma once
// "細分割曲面の属性の変更": the attributes of one subdivision-surface figure
// (selection, face selection, smoothing, material, visibility, display,
// level and mirror settings). Undo and redo are one swap with the figure; the
// cache is rebuilt by the compound record that holds it.

#include "figures/core/QxUndoRecord.h"
#include "geometry/Qx3DPoint.h"

#include <vector>

class QxMaterial;
class QxSDivSurfaceFigure;

class QxSDivSurfaceAttributeUndoRecord : public QxUndoRecord {
public:
    // Snapshots the figure's current attributes.
    explicit QxSDivSurfaceAttributeUndoRecord(QxSDivSurfaceFigure* figure);

    void getName(std::u16string& out) const override { out = u"細分割曲面の属性の変更"; }
    QxSDivSurfaceFigure* getFigure() const noexcept { return figure; }

protected:
    bool doUndo() override { return swap(); }
    bool doRedo() override { return swap(); }

private:
    bool swap();

    QxSDivSurfaceFigure* figure; // not owned
    bool selected;
    std::vector<bool> faceSelection;
    bool smoothDrawing;
    QxMaterial* material;
    bool visible;
    int drawType;
    int level;
    bool mirror;
    Qx3DPoint mirrorPoint;
    Qx3DPoint mirrorTarget;
    bool connectRim;
};
