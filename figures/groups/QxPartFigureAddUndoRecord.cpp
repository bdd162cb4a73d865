/*
 * Undo takes the last figure off the part and holds it; redo appends it again. Undo assumes the
 * appended figure is last again, so later additions must be undone first.
 */
#include "figures/groups/QxPartFigureAddUndoRecord.h"

#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxPart.h"

QxPartFigureAddUndoRecord::QxPartFigureAddUndoRecord(QxPart* target) : part(target) {}

QxPartFigureAddUndoRecord::~QxPartFigureAddUndoRecord() {
    // Null after a redo, when the part owns the figure again.
    delete heldFigure;
}

bool QxPartFigureAddUndoRecord::doUndo() {
    if (part->figures.empty())
        return false;
    heldFigure = part->figures.back();
    part->figures.pop_back();
    part->updateBoundingBox();
    return true;
}

bool QxPartFigureAddUndoRecord::doRedo() {
    if (!heldFigure)
        return false;
    part->figures.push_back(heldFigure);
    heldFigure = nullptr;
    part->updateBoundingBox();
    return true;
}
