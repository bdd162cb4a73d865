#pragma once
// The texture mappings of triangle figures, saved before textures are set on
// or taken off them and exchanged with the live ones on undo and redo (no
// history text: it lives inside compound records).

#include "figures/trimesh/QxTriangleTexCoords.h"
#include "figures/core/QxUndoRecord.h"

#include <memory>
#include <vector>

class QxModelFigure;

class QxFigureTextureUndoRecord : public QxUndoRecord {
public:
    QxFigureTextureUndoRecord();
    ~QxFigureTextureUndoRecord() override;

    // Appends the figure and a copy of its own triangle mapping, whatever
    // texture kind the main view displays (null when it has none or is no
    // triangle figure).
    void addFigure(QxModelFigure* figure);

    std::size_t getFigureCount() const noexcept { return figures.size(); }

protected:
    bool doUndo() override;
    bool doRedo() override { return doUndo(); }

private:
    std::vector<QxModelFigure*> figures;
    std::vector<std::unique_ptr<QxTriangleTexCoords>> mappings;
};
