#pragma once
// The record of an interactive joint change: a named compound whose children
// are the per-node records that posing appends; after undo or redo it
// announces its joints to the views so that an open joint operation and the
// animation window refresh.

#include "figures/core/QxCompoundUndoRecord.h"

#include <vector>

class QxFigureViewServices;
class QxGroupNode;

class QxJointStateUndoRecord : public QxCompoundUndoRecord {
public:
    // Copies the joint list; the name is set by the creator.
    QxJointStateUndoRecord(const std::vector<QxGroupNode*>& joints,
                           QxFigureViewServices* viewManager);

    const std::vector<QxGroupNode*>& getJoints() const noexcept { return joints; }

protected:
    bool doUndo() override;
    bool doRedo() override;

private:
    void announce();

    QxFigureViewServices* viewManager;
    std::vector<QxGroupNode*> joints;
};
