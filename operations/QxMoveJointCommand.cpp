#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/groups/QxGroupNode.h"
#include "operations/QxMoveFreeMoveRotateJointHandler.h"
#include "operations/QxMoveJointHandler.h"

#include <memory>

void onMoveJoint(CMy3DViewDoc& document) {
    QxGroupNode* joint = document.currentGroupNode();
    QxViewManagerServices* views = document.viewManager();
    if (joint == nullptr || views == nullptr || joint->getKind() == 0)
        return;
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
