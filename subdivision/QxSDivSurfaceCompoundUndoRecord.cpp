/*
 * Undo and redo run the base class first, so the rebuild reads the state the children leave.
 */
#include "subdivision/QxSDivSurfaceCompoundUndoRecord.h"

#include "subdivision/QxSDivSurfaceFigure.h"

bool QxSDivSurfaceCompoundUndoRecord::doUndo() {
    QxCompoundUndoRecord::doUndo();
    // Null skips only the rebuild.
    if (figure)
        figure->updateSubdivision();
    return true;
}

bool QxSDivSurfaceCompoundUndoRecord::doRedo() {
    QxCompoundUndoRecord::doRedo();
    if (figure)
        figure->updateSubdivision();
    return true;
}
