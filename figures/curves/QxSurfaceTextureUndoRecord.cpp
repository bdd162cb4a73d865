/*
 * Holds clones of the figure's texture bindings and swaps the owning pointers on each run, so an
 * absent binding is exchanged just like a present one.
 */
#include "figures/curves/QxSurfaceTextureUndoRecord.h"

#include <utility>

QxSurfaceTextureUndoRecord::QxSurfaceTextureUndoRecord(QxNurbsSurfaceFigure* target)
    : figure(target) {
    for (std::size_t k = 0; k < bindings.size(); ++k) {
        if (target->textures[k])
            bindings[k] = std::make_unique<QxTextureBinding>(*target->textures[k]);
    }
}

bool QxSurfaceTextureUndoRecord::doUndo() {
    for (std::size_t k = 0; k < bindings.size(); ++k)
        std::swap(bindings[k], figure->textures[k]);
    return true;
}
