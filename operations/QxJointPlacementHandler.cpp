/*
 * Carries a new joint from its prepared record to either a history entry or removal. The
 * constructor takes the record and turns the undo history off, and the destructor turns it on
 * again. In between, a derived operation opens its window and ends through endPlacement, which
 * takes down the temporary figure and then calls commitEntry or cancelPlacement. The record_
 * pointer tells whether the creation is still undecided.
 */
#include "operations/QxJointPlacementHandler.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxGroupUndoRecords.h"
#include "interaction/QxInteractionView.h"
#include "interaction/QxOperationPieces.h"

#include <utility>

QxJointPlacementHandler::QxJointPlacementHandler(QxViewManagerServices& views, QxGroupNode* node,
                                                 std::unique_ptr<QxGroupListUndoRecord> record,
                                                 std::u16string undoName)
    : views_(views), node_(node), record_(std::move(record)), undoName_(std::move(undoName)) {
    document().undoHistory().enableUndoHistory(false);
}

QxJointPlacementHandler::~QxJointPlacementHandler() {
    document().undoHistory().enableUndoHistory(true);
}

CMy3DViewDoc& QxJointPlacementHandler::document() const { return *views_.document(); }

void QxJointPlacementHandler::showJointFigure() {
    if (node_ != nullptr && node_->jointFigure != nullptr)
        if (QxDrawer* drawer = node_->jointFigure->getDrawer())
            views_.addTemporaryDrawer(drawer);
}

// endPlacement calls this before cancelPlacement, so the temporary drawer is dropped before the
// undo takes the joint away.
void QxJointPlacementHandler::hideJointFigure() {
    views_.clearTemporaryDrawers();
    views_.redraw(true);
}

std::unique_ptr<QxCompoundUndoRecord> QxJointPlacementHandler::openEntry() {
    auto entry = std::make_unique<QxCompoundUndoRecord>();
    entry->name = undoName_;
    // Releasing leaves record_ null, so a later cancelPlacement finds nothing to undo. Records
    // added to the entry afterwards follow the creation.
    if (record_)
        entry->addRecord(record_.release());
    return entry;
}

void QxJointPlacementHandler::refreshBoneAncestors() {
    if (node_ == nullptr)
        return;
    // Climbs from the parent and stops at the first ancestor that is not a bone joint; bone joints
    // above such a gap are not refreshed.
    for (QxGroupNode* walked = node_->getParent(); walked != nullptr && walked->isBoneJoint();
         walked = walked->getParent())
        walked->updateMemberEntries();
}

void QxJointPlacementHandler::commitEntry(std::unique_ptr<QxCompoundUndoRecord> entry) {
    CMy3DViewDoc& doc = document();
    doc.addUndoRecord(entry.release());
    doc.setModified();
    views_.pendingGroupNode = nullptr;
    doc.setGroupsChanged();
    // Every view repaints at once; the paint passes the group change on to
    // the group list and the animation editor.
    views_.redraw(false);
}

void QxJointPlacementHandler::cancelPlacement() {
    // Cleared even when the record is already gone, and ahead of the undo, so the view manager
    // does not keep pointing at a joint that has left the document.
    views_.pendingGroupNode = nullptr;
    if (!record_)
        return;
    CMy3DViewDoc& doc = document();
    // The lock spans the undo and both change notices, and the redraw waits until it is lifted.
    // The record is deleted last, after its undo has run.
    views_.lockDrawing();
    record_->undo();
    doc.setModified();
    doc.setGroupsChanged();
    views_.unlockDrawing();
    views_.redraw(false);
    record_.reset();
}

bool QxJointPlacementHandler::pointUnder(QxInteractionView& view, const QxMousePoint& point,
                                         Qx3DPoint& out) {
    return pointUnderMouse(view, point, out);
}
