/*
 * Swaps stored joint parameters with the live ones, so the same pass serves undo and redo.
 */
#include "figures/groups/QxPoseUndoRecord.h"

#include "figures/groups/QxGroupNode.h"
#include "figures/core/QxModelFigure.h"

void QxPoseUndoRecord::addJoint(QxGroupNode* node) {
    joints.push_back(node);
    std::vector<double> current;
    // Other kinds store an empty list, which keeps values in step with joints.
    if (node->getKind() >= 1 && node->getKind() <= 6) {
        current.resize(node->getJointParameterCount());
        node->getJointParameters(current.data());
    }
    values.push_back(std::move(current));
}

bool QxPoseUndoRecord::doUndo() {
    for (QxModelFigure* figure : figures) {
        figure->beginChange();
    }
    for (std::size_t i = 0; i < joints.size(); ++i) {
        QxGroupNode* joint = joints[i];
        const int count = joint->getJointParameterCount();
        // A joint whose kind or parameter count no longer fits its stored values is left alone.
        if (joint->getKind() < 1 || joint->getKind() > 6 ||
            static_cast<int>(values[i].size()) != count) {
            continue;
        }
        std::vector<double> current(count);
        // Read before applyPose overwrites them; they become the values for the next swap.
        joint->getJointParameters(current.data());
        joint->applyPose(values[i].data(), document_);
        values[i] = std::move(current);
    }
    for (QxModelFigure* figure : figures) {
        figure->endChange();
    }
    return true;
}
