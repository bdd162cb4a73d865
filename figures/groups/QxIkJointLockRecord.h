#pragma once
// The record of pinning or releasing a joint for inverse kinematics: the
// node's lock flag as it was, swapped back and forth by undo and redo. The
// operation changes the flag itself when it makes the record.

#include "figures/core/QxUndoRecord.h"

class QxGroupNode;

class QxIkJointLockRecord : public QxUndoRecord {
public:
    QxIkJointLockRecord(QxGroupNode* node, bool savedLock) : node_(node), saved_(savedLock) {}

    void getName(std::u16string& out) const override;
    QxGroupNode* getNode() const noexcept { return node_; }

protected:
    bool doUndo() override { return swapLock(); }
    bool doRedo() override { return swapLock(); }

private:
    bool swapLock();

    QxGroupNode* node_;
    bool saved_;
};
