/*
 * Undo and redo swap the node's lock flag with the saved one, then refresh its joint figure.
 */
#include "figures/groups/QxIkJointLockRecord.h"

#include "figures/groups/QxGroupNode.h"

#include <utility>

void QxIkJointLockRecord::getName(std::u16string& out) const { out = u"IK時の関節ロック"; }

bool QxIkJointLockRecord::swapLock() {
    if (node_ == nullptr)
        return false;
    std::swap(node_->ikLocked, saved_);
    node_->updateJointFigure();
    return true;
}
