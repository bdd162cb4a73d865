/*
 * Undoes and redoes a group of joint changes through the compound record, then reports the joints
 * to the views. The notice comes last so that views read the restored state.
 */
#include "figures/groups/QxJointStateUndoRecord.h"

#include "figures/core/QxFigureServices.h"

QxJointStateUndoRecord::QxJointStateUndoRecord(const std::vector<QxGroupNode*>& list,
                                               QxFigureViewServices* views)
    : viewManager(views), joints(list) {}

bool QxJointStateUndoRecord::doUndo() {
    QxCompoundUndoRecord::doUndo();
    announce();
    return true;
}

bool QxJointStateUndoRecord::doRedo() {
    QxCompoundUndoRecord::doRedo();
    announce();
    return true;
}

void QxJointStateUndoRecord::announce() {
    // Without a view manager the change is still made, just not announced.
    if (viewManager != nullptr)
        viewManager->notifyGroupsChanged(joints);
}
