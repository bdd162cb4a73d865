/*
 * Supplies the starter that turns a mode number into a running placement operation, and installs
 * or removes it in the shared slot. Ownership of the creation record tells the caller the outcome:
 * a handler that starts takes it, otherwise it stays with the caller.
 */
#include "operations/QxJointPlacementStart.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/groups/QxGroupUndoRecords.h"
#include "operations/QxJointPlacement.h"
#include "operations/QxPickMovePathCurveHandler.h"
#include "operations/QxSetFreeMoveRotateJointPositionHandler.h"
#include "operations/QxSetJointAxisHandler.h"

#include <memory>
#include <utility>

namespace {

bool startJointPlacement(CMy3DViewDoc& document, QxGroupNode* node,
                         std::unique_ptr<QxGroupListUndoRecord>& record,
                         const std::u16string& undoName, int mode) {
    QxViewManagerServices* views = document.viewManager();
    if (views == nullptr || node == nullptr)
        return false;
    // The factory captures the record, the name and the mode by reference, so it has to run before
    // startInteraction returns. An unlisted mode yields no handler and leaves the record
    // untouched.
    views->startInteraction(mode, [&]() -> std::unique_ptr<QxInteractionHandler> {
        switch (mode) {
        case QxSetJointAxisHandler::mode:
            return std::make_unique<QxSetJointAxisHandler>(std::move(record), undoName, *views,
                                                           node);
        case QxPickMovePathCurveHandler::mode:
            return std::make_unique<QxPickMovePathCurveHandler>(*views, node, std::move(record),
                                                                undoName);
        case QxSetFreeMoveRotateJointPositionHandler::mode:
            return std::make_unique<QxSetFreeMoveRotateJointPositionHandler>(
                std::move(record), undoName, *views, node);
        default:
            return nullptr;
        }
    });
    // A moved-from unique_ptr is null, so this is true once a handler has taken the record. If
    // none was built, the result is false and the caller can still commit the joint itself.
    return record == nullptr;
}

} // namespace

void installJointPlacementOperations() { setJointPlacementStarter(&startJointPlacement); }

// A null pointer makes the stored std::function empty, which is the state before any installation.
void removeJointPlacementOperations() { setJointPlacementStarter(nullptr); }
