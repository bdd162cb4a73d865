/*
 * Moves one figure between a part's list and the record, which owns it while it is out, and
 * measures the part's box again after each move.
 */
#include "figures/groups/QxPartRemoveFigureUndoRecord.h"

#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxPart.h"

QxPartRemoveFigureUndoRecord::QxPartRemoveFigureUndoRecord(QxPart* target, int index)
    : part(target), position(index) {
    takeOut();
}

QxPartRemoveFigureUndoRecord::~QxPartRemoveFigureUndoRecord() = default;

bool QxPartRemoveFigureUndoRecord::takeOut() {
    // Refusing while a figure is held keeps reset from destroying it.
    if (heldFigure || position < 0 || static_cast<std::size_t>(position) >= part->figures.size())
        return false;
    heldFigure.reset(part->figures[static_cast<std::size_t>(position)]);
    part->figures.erase(part->figures.begin() + position);
    part->updateBoundingBox();
    return true;
}

bool QxPartRemoveFigureUndoRecord::doUndo() {
    // A position equal to the size is allowed and appends the figure.
    if (!heldFigure || position < 0 || static_cast<std::size_t>(position) > part->figures.size())
        return false;
    part->figures.insert(part->figures.begin() + position, heldFigure.release());
    part->updateBoundingBox();
    return true;
}

bool QxPartRemoveFigureUndoRecord::doRedo() { return takeOut(); }
