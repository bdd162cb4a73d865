/*
 * Both directions finish the base record's replay before the subdivision is rebuilt, and a null
 * figure skips only the rebuild.
 */
#include "subdivision/QxSDivSurfaceEditUndoRecord.h"

#include "subdivision/QxSDivSurfaceFigure.h"

bool QxSDivSurfaceEditUndoRecord::doUndo() {
    QxCompoundUndoRecord::doUndo();
    if (figure != nullptr)
        figure->updateSubdivision();
    return true;
}

bool QxSDivSurfaceEditUndoRecord::doRedo() {
    QxCompoundUndoRecord::doRedo();
    if (figure != nullptr)
        figure->updateSubdivision();
    return true;
}
