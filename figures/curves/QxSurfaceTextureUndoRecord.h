#pragma once
// "曲面のテクスチャの変更": the seven texture bindings of a surface figure,
// exchanged with the figure's in one pass on undo and redo.

#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/core/QxUndoRecord.h"

#include <array>
#include <memory>

class QxSurfaceTextureUndoRecord : public QxUndoRecord {
public:
    // Copies each of the figure's bindings (absent ones stay absent).
    explicit QxSurfaceTextureUndoRecord(QxNurbsSurfaceFigure* target);

    void getName(std::u16string& out) const override { out = u"曲面のテクスチャの変更"; }

protected:
    bool doUndo() override;
    bool doRedo() override { return doUndo(); }

private:
    QxNurbsSurfaceFigure* figure;
    std::array<std::unique_ptr<QxTextureBinding>, QxNurbsSurfaceFigure::kTextureKindCount> bindings;
};
