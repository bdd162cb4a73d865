/*
 * Registers four joint commands that act on the document, with empty prompts and tool tips. Only
 * the move command has an update rule; the other three pass none.
 */
#include "app/RegisterPoseCommands.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "operations/QxMoveJointHandler.h"
#include "operations/QxPoseCommands.h"
#include "view/QxCommandRegistry.h"

void registerJointPoseCommands(QxCommandRegistry& registry, CMy3DViewDoc& document) {
    CMy3DViewDoc* doc = &document;
    registry.add({33224, u"関節の移動", u"", u"", "", [doc] { onMoveJoint(*doc); }, [doc] {
                      // The document may have no view manager; the command then shows unchecked,
                      // while canMoveJoint alone decides whether it is enabled.
                      const QxViewManagerServices* views = doc->viewManager();
                      const bool inMode = views != nullptr &&
                                          views->currentInteractionMode() == QxMoveJointHandler::mode;
                      return QxCommandState{canMoveJoint(*doc), inMode};
                  }});
    registry.add({33225, u"姿勢の初期化", u"", u"", "", [doc] { onResetPose(*doc); }, nullptr});
    registry.add(
        {33226, u"姿勢の読み込み...", u"", u"", "", [doc] { onLoadPose(*doc); }, nullptr});
    registry.add({33228, u"姿勢の保存...", u"", u"", "", [doc] { onSavePose(*doc); }, nullptr});
}
