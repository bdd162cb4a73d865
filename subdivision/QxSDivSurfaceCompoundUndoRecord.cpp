#include "subdivision/QxSDivSurfaceCompoundUndoRecord.h"

#include "subdivision/QxSDivSurfaceFigure.h"

bool QxSDivSurfaceCompoundUndoRecord::doUndo() {
    QxCompoundUndoRecord::doUndo();
    figure->updateSubdivision();
    return true;
}

bool QxSDivSurfaceCompoundUndoRecord::doRedo() {
    QxCompoundUndoRecord::doRedo();
    figure->updateSubdivision();
    return true;
}
