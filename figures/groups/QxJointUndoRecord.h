#pragma once
// Snapshot of joint postures (parameters, frame and member entries) of a list
// of nodes; undo and redo both exchange it with the nodes' current state.

#include "figures/groups/QxGroupNode.h"
#include "figures/core/QxUndoRecord.h"

#include <memory>
#include <vector>

class QxJointUndoRecord : public QxUndoRecord {
public:
    QxJointUndoRecord() = default;

    // Records the node's current state; call before changing it.
    void addNode(QxGroupNode* node);

    std::size_t getNodeCount() const noexcept { return nodes.size(); }
    QxGroupNode* getNode(std::size_t i) const { return nodes[i]; }

protected:
    bool doUndo() override;
    bool doRedo() override { return doUndo(); }

private:
    std::vector<QxGroupNode*> nodes;
    std::vector<std::int32_t> parameterCounts;
    std::vector<std::vector<double>> parameters;
    std::vector<Qx3DPoint> axes;
    std::vector<Qx3DPoint> referenceDirections;
    std::vector<Qx3DPoint> referencePoints;
    std::vector<std::unique_ptr<QxMemberEntryList>> memberEntries;
};
