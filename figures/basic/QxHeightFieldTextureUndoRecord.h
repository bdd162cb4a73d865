#pragma once
// "高さマップのテクスチャの変更": the seven texture mappings of a height map,
// exchanged with the figure's in one pass on undo and redo.

#include "figures/basic/QxHeightFieldFigure.h"
#include "figures/core/QxUndoRecord.h"

class QxHeightFieldTextureUndoRecord : public QxUndoRecord {
public:
    // Copies each of the figure's mappings (absent ones stay absent).
    explicit QxHeightFieldTextureUndoRecord(QxHeightFieldFigure* target);

    void getName(std::u16string& out) const override { out = u"高さマップのテクスチャの変更"; }

protected:
    bool doUndo() override;
    bool doRedo() override { return doUndo(); }

private:
    QxHeightFieldFigure* figure;
    QxHeightFieldMappings mappings;
};
