/*
 * Undoes or redoes the figure records through the base class, then gives a running cut tool the
 * figure list that matches the resulting state.
 */
#include "operations/QxCutUndoRecord.h"

#include "document/QxViewManagerServices.h"
#include "operations/QxCutByLineHandler.h"

#include <utility>

QxCutUndoRecord::QxCutUndoRecord(QxViewManagerServices* views, std::vector<int> before,
                                 std::vector<int> after)
    : views_(views), before_(std::move(before)), after_(std::move(after)) {
    name = u"切断";
}

void QxCutUndoRecord::handOver(const std::vector<int>& list) const {
    if (views_ == nullptr || views_->currentInteractionMode() != QxCutByLineHandler::mode)
        return;
    // The mode check and the cast must both succeed; otherwise the list is dropped and the undo or
    // redo result stays as it was.
    if (auto* handler = dynamic_cast<QxCutByLineHandler*>(views_->currentInteractionHandler()))
        handler->restoreFigureList(list);
}

bool QxCutUndoRecord::doUndo() {
    const bool done = QxCompoundUndoRecord::doUndo();
    handOver(before_);
    return done;
}

bool QxCutUndoRecord::doRedo() {
    const bool done = QxCompoundUndoRecord::doRedo();
    handOver(after_);
    return done;
}
