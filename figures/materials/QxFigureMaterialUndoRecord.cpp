/*
 * Swaps each recorded figure's material with the stored one, so the same pass serves undo and
 * redo.
 */
#include "figures/materials/QxFigureMaterialUndoRecord.h"

#include "figures/core/QxModelFigure.h"

bool QxFigureMaterialUndoRecord::doUndo() {
    for (std::size_t k = 0; k < figures.size(); ++k) {
        QxMaterial* current = figures[k]->getMaterial();
        figures[k]->setMaterial(materials[k]);
        materials[k] = current;
    }
    return true;
}
