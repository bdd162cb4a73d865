/*
 * Keeps moves in parallel vectors, one slot per entry, and replays them on the figures. The
 * figures are held by plain pointer and not owned, so they must still exist when undo or redo
 * runs.
 */
#include "figures/core/QxMoveControlPointsUndoRecord.h"

#include "figures/core/QxModelFigure.h"

void QxMoveControlPointsUndoRecord::addFigure(QxModelFigure* figure,
                                              std::vector<Qx3DPoint> figureOffsets,
                                              std::vector<int> figureIndices, bool carry) {
    figures.push_back(figure);
    offsets.push_back(std::move(figureOffsets));
    indices.push_back(std::move(figureIndices));
    carryLinked.push_back(carry);
}

bool QxMoveControlPointsUndoRecord::doUndo() {
    // The test comes before the decrement, so three entries run as 2, 1, 0 and an empty record
    // runs none.
    for (std::size_t k = figures.size(); k-- > 0;)
        figures[k]->unmoveControlPoints(offsets[k], indices[k]);
    return true;
}

bool QxMoveControlPointsUndoRecord::doRedo() {
    for (std::size_t k = 0; k < figures.size(); ++k) {
        // Entries filled by hand without a flag carry, as a plain redo does.
        const bool carry = k < carryLinked.size() ? carryLinked[k] : true;
        figures[k]->offsetControlPoints(offsets[k], indices[k], carry);
    }
    return true;
}
