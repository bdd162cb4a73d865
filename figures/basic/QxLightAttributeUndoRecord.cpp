/*
 * Saves the state before an edit; each later call swaps it with the live one, so one routine
 * serves undo and redo in turn.
 */
#include "figures/basic/QxLightAttributeUndoRecord.h"

QxLightAttributeUndoRecord::QxLightAttributeUndoRecord(QxLightFigure* target)
    : selected(target->isSelected()), figure(target) {
    saved.assignLight(*target);
}

bool QxLightAttributeUndoRecord::doUndo() {
    const QxLightFigure current(*figure);
    figure->assignLight(saved);
    saved.assignLight(current);
    const bool wasSelected = figure->isSelected();
    figure->select(selected);
    selected = wasSelected;
    return true;
}
