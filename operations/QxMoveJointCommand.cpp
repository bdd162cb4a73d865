/*
 * Starts the interaction that moves the current joint. The joint must exist, have a kind other
 * than 0 and belong to a document with a view manager; otherwise the command does nothing. Kind 6
 * gets the handler for six values, the other kinds the general one. The current group node is
 * cleared last, after the handler has been given the joint.
 */
#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/groups/QxGroupNode.h"
#include "operations/QxMoveFreeMoveRotateJointHandler.h"
#include "operations/QxMoveJointHandler.h"

#include <memory>

bool canMoveJoint(const CMy3DViewDoc& document) {
    const QxGroupNode* joint = document.currentGroupNode();
    return joint != nullptr && document.viewManager() != nullptr && joint->getKind() != 0;
}

void onMoveJoint(CMy3DViewDoc& document) {
    if (!canMoveJoint(document))
        return;
    QxGroupNode* joint = document.currentGroupNode();
    QxViewManagerServices* views = document.viewManager();
    views->clearGroupListSelection();
    views->selectGroupListNode(joint, true, false);
    QxViewManagerServices& target = *views;
    if (joint->getKind() == 6) {
        target.replaceInteraction(QxMoveFreeMoveRotateJointHandler::mode, [&target, joint] {
            return std::make_unique<QxMoveFreeMoveRotateJointHandler>(target, *joint);
        });
    } else {
        target.replaceInteraction(QxMoveJointHandler::mode, [&target, joint] {
            return std::make_unique<QxMoveJointHandler>(target, *joint);
        });
    }
    document.setCurrentGroupNode(nullptr);
}
