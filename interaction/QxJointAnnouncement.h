#pragma once
// The joint operations' side of the views' joint announcement: an operation
// that poses one joint (move joint, mode 73; free move/rotate joint, mode 74)
// implements QxJointPosingOperation, and the view manager, after any change
// of joint poses (undo, redo, a pose command, the end of a drag), hands the
// changed joints to the current operation through announceJointsToOperation.

#include "interfaces/QxInteractionHandler.h"

#include <algorithm>
#include <vector>

class QxGroupNode;

inline constexpr int moveJointInteractionMode = 73;
inline constexpr int moveFreeMoveRotateJointInteractionMode = 74;

class QxJointPosingOperation {
public:
    virtual ~QxJointPosingOperation() = default;
    // The joint the operation poses.
    virtual QxGroupNode* posedJoint() const = 0;
    // Its joint was announced: a pending record is dropped (its changes stay,
    // the announcing record owns them now) and the dialog shows the joint
    // again.
    virtual void onJointsChanged() = 0;
};

// Tells the current operation of mode 73 or 74 that its joint changed, when
// the joint is among `joints`. True when the operation was told.
inline bool announceJointsToOperation(QxInteractionHandler* current, int mode,
                                      const std::vector<QxGroupNode*>& joints) {
    if (current == nullptr ||
        (mode != moveJointInteractionMode && mode != moveFreeMoveRotateJointInteractionMode))
        return false;
    auto* operation = dynamic_cast<QxJointPosingOperation*>(current);
    if (operation == nullptr)
        return false;
    if (std::find(joints.begin(), joints.end(), operation->posedJoint()) == joints.end())
        return false;
    operation->onJointsChanged();
    return true;
}
