/*
 * Keeps the one replaceable starter for joint placement, maps joint kinds to mode numbers, and
 * wraps a creation record into a history entry for joints that are committed directly.
 */
#include "operations/QxJointPlacement.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/groups/QxGroupUndoRecords.h"

#include <utility>

namespace {
// Built on first use, so a starter can be set during static initialisation whatever the order of
// the source files. It stays empty until one is set.
QxJointPlacementStarter& starterSlot() {
    static QxJointPlacementStarter starter;
    return starter;
}
} // namespace

int jointPlacementMode(int kind) {
    if (kind >= 1 && kind <= 4)
        return 70;
    if (kind == 5)
        return 71;
    if (kind == 6)
        return 72;
    return 0;
}

void setJointPlacementStarter(QxJointPlacementStarter starter) {
    starterSlot() = std::move(starter);
}

const QxJointPlacementStarter& jointPlacementStarter() {
    return starterSlot();
}

void commitNewJoint(CMy3DViewDoc& document, std::unique_ptr<QxGroupListUndoRecord> record,
                    const std::u16string& undoName) {
    // A document may have no view manager. The history entry is made either way; only the pending
    // joint and the redraw depend on one.
    if (QxViewManagerServices* views = document.viewManager())
        views->pendingGroupNode = nullptr;
    auto entry = std::make_unique<QxCompoundUndoRecord>();
    entry->name = undoName;
    entry->addRecord(record.release());
    document.addUndoRecord(entry.release());
    document.setModified();
    document.setGroupsChanged();
    if (QxViewManagerServices* views = document.viewManager())
        views->redraw(false);
}
