/*
 * Restores the cut shapes on undo, then hands the cut edges to a running slit, whose next
 * collection picks them again.
 */
#include "operations/QxSlitUndoRecord.h"

#include "document/QxViewManagerServices.h"
#include "operations/QxSlitHandler.h"

bool QxSlitUndoRecord::doUndo() {
    QxCompoundUndoRecord::doUndo();
    if (views_ != nullptr && views_->currentInteractionMode() == QxSlitHandler::mode)
        if (auto* slit = dynamic_cast<QxSlitHandler*>(views_->currentInteractionHandler()))
            slit->setRestoreLists(savedElements, savedChains);
    return true;
}
