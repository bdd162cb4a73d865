#pragma once
// What the three operations that place a new joint share (modes 70, 71 and
// 72). Each owns the joint's prepared creation record from its start; when it
// ends it either commits the record inside one history entry named as the
// caller asked, or undoes and deletes it, so the joint and its joint figure
// leave the document again. The undo history is off while it runs.

#include "interaction/QxInteractionHandler.h"
#include "interaction/QxOptionWindow.h"

#include <memory>
#include <string>

class CMy3DViewDoc;
class QxCompoundUndoRecord;
class QxGroupListUndoRecord;
class QxGroupNode;
class QxViewManagerServices;

class QxJointPlacementHandler : public QxInteractionHandler {
public:
    // Switches the undo history on again.
    ~QxJointPlacementHandler() override;

    QxGroupNode* node() const { return node_; }

protected:
    QxJointPlacementHandler(QxViewManagerServices& views, QxGroupNode* node,
                            std::unique_ptr<QxGroupListUndoRecord> record,
                            std::u16string undoName);

    CMy3DViewDoc& document() const;
    // The joint figure shown while the joint is placed (none: nothing).
    void showJointFigure();
    // The window is gone: the joint figure is no longer shown extra.
    void hideJointFigure();
    // The history entry, with the creation record as its first child.
    std::unique_ptr<QxCompoundUndoRecord> openEntry();
    // The bone joints above the joint take their members anew.
    void refreshBoneAncestors();
    // The entry goes to the history; the joint is placed.
    void commitEntry(std::unique_ptr<QxCompoundUndoRecord> entry);
    // The creation record is undone and deleted.
    void cancelPlacement();

    QxViewManagerServices& views_;
    QxGroupNode* node_;
    std::unique_ptr<QxGroupListUndoRecord> record_;
    std::u16string undoName_;
    std::unique_ptr<QxOptionWindow> window_;
};
