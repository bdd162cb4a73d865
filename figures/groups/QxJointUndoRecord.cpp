#include "figures/groups/QxJointUndoRecord.h"

void QxJointUndoRecord::addNode(QxGroupNode* node) {
    nodes.push_back(node);
    const int count = node->getJointParameterCount();
    parameterCounts.push_back(count);
    std::vector<double> values(count);
    node->getJointParameters(values.data());
    parameters.push_back(std::move(values));
    axes.push_back(node->axis);
    referenceDirections.push_back(node->referenceDirection);
    referencePoints.push_back(node->position);
    memberEntries.push_back(node->copyMemberEntries());
}

bool QxJointUndoRecord::doUndo() {
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        QxGroupNode* node = nodes[i];
        std::unique_ptr<QxMemberEntryList> current = node->copyMemberEntries();

        // The kind does not change while the record is in the history; a
        // count that no longer fits is not written.
        std::vector<double> currentValues(node->getJointParameterCount());
        node->getJointParameters(currentValues.data());
        if (static_cast<int>(parameters[i].size()) == node->getJointParameterCount()) {
            node->setJointParameters(parameters[i].data());
        }
        parameters[i] = std::move(currentValues);

        const Qx3DPoint currentPosition = node->position;
        node->position = referencePoints[i];
        node->updateJointFigure();
        referencePoints[i] = currentPosition;

        const Qx3DPoint currentAxis = node->axis;
        node->setJointAxis(axes[i]);
        axes[i] = currentAxis;

        const Qx3DPoint currentReference = node->referenceDirection;
        node->setJointReferenceDirection(referenceDirections[i]);
        referenceDirections[i] = currentReference;

        // A membership that changed since the snapshot keeps its entries.
        if (node->replaceMemberEntries(*memberEntries[i])) {
            memberEntries[i] = std::move(current);
        }
        // Keep the cached transforms in step with the restored state.
        node->updateTransforms();
    }
    return true;
}
