// The frame slider, the position restore after playback, the edit modes and
// the compact bar of the animation editor.

#include "animation/QxAnimationEditor.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterialUndoRecords.h"

#include <algorithm>

namespace {

// Makes the begin or end call on each non-null member of the given groups. The group pointers
// themselves are not tested, so callers must pass a list without null entries. Begin and end calls
// have to pair up.
void animationSliderMembers(const std::vector<QxGroupNode*>& groups, bool begin) {
    for (QxGroupNode* node : groups) {
        std::vector<QxModelFigure*> members;
        node->getMembers(members);
        for (QxModelFigure* figure : members) {
            if (figure == nullptr) {
                continue;
            }
            if (begin) {
                figure->beginInteractiveEdit();
            } else {
                figure->endInteractiveEdit();
            }
        }
    }
}

} // namespace

// One step of a drag. However many steps a drag has, a single pendingPositionRecord describes it:
// dragging over frames 10, 11 and 12 leaves one record that leads from 10 to 12.
void QxAnimationEditor::onSliderMoved(int position) {
    if (document == nullptr) {
        return;
    }
    sliderFrame = position;
    const int frame = std::clamp(sliderFrame, 1, frameCount());
    // Compares the clamped frame. With 100 frames, positions 105 and 110 both give 100, so the
    // second one ends here without touching the document.
    if (frame == currentFrame) {
        return;
    }
    {
        // The views draw nothing while the lock is held: a paint under it
        // leaves its frame owed. They are redrawn once it is released.
        QxDrawingLock lock(viewManager);
        // The document must stand at the start of the drag before the next record is made;
        // otherwise that record would cover only the last step.
        if (pendingPositionRecord) {
            // Back to the position the drag started from.
            pendingPositionRecord->undo();
            pendingPositionRecord.reset();
        }
        currentFrame = sliderFrame = frame;
        const float t = positionOfFrame(frame);
        // The members enter interactive editing once per drag, ahead of the first change of
        // position. The flag tells onSliderReleased that an end call is due.
        if (!scrubbing) {
            scrubbing = true;
            animationSliderMembers(groupsWithDescendants(), true);
        }
        pendingPositionRecord = document->setAnimationPosition(t, true);
        moveCameraToCurrentFrame();
        updateValueDisplay();
        host.updateControls();
    }
    host.repaintCurveWindow();
    redrawViews();
}

// Ends the drag: closes the members' interactive edit and moves the one record into the history.
// It sets only the frame numbers; the animated position stays as onSliderMoved left it.
void QxAnimationEditor::onSliderReleased(int position) {
    if (document == nullptr) {
        return;
    }
    {
        QxDrawingLock lock(viewManager);
        sliderFrame = position;
        currentFrame = sliderFrame = std::clamp(sliderFrame, 1, frameCount());
        const std::vector<QxGroupNode*> groups = groupsWithDescendants();
        if (scrubbing) {
            scrubbing = false;
            animationSliderMembers(groups, false);
        }
        // A release without a preceding move has no record and adds nothing to the history.
        // release() gives up ownership and leaves the pointer null for the next drag.
        if (pendingPositionRecord) {
            document->addUndoRecord(pendingPositionRecord.release());
        }
        if (viewManager != nullptr) {
            viewManager->notifyGroupsChanged(document->getGroupList());
        }
        for (QxGroupNode* node : document->getGroupList()) {
            if (node != nullptr) {
                node->updateTransforms();
            }
        }
        updateValueDisplay();
        host.updateControls();
    }
    host.repaintCurveWindow();
    redrawViews();
}

void QxAnimationEditor::restoreAnimationPosition() {
    if (document == nullptr) {
        return;
    }
    currentFrame = sliderFrame = std::clamp(frameOfPosition(startPosition), 1, frameCount());
    std::vector<QxGroupNode*> animated;
    for (QxGroupNode* node : groupsWithDescendants()) {
        // Unlike a drag, this opens and closes the edit only on members of animated groups, within
        // one call.
        if (node->isAnimated()) {
            animated.push_back(node);
        }
    }
    {
        QxDrawingLock lock(viewManager);
        animationSliderMembers(animated, true);
        // The change is not kept in the history.
        document->setAnimationPosition(startPosition, true).reset();
        animationSliderMembers(animated, false);
        host.updateControls();
        moveCameraToCurrentFrame();
    }
    host.repaintCurveWindow();
    redrawViews();
}

void QxAnimationEditor::setEditMode(int mode) {
    editMode = std::clamp(mode, 0, 2);
    host.updateControls();
    host.repaintCurveWindow();
}

// Unchecking 1858 or 1873 returns to mode 0, while 1872 selects mode 0 whatever its check state.
void QxAnimationEditor::onModeBox(int controlId, bool checked) {
    switch (controlId) {
    case 1872:
        setEditMode(0);
        break;
    case 1858:
        setEditMode(checked ? 1 : 0);
        break;
    case 1873:
        setEditMode(checked ? 2 : 0);
        break;
    default:
        break;
    }
}

void QxAnimationEditor::setExpanded(bool expand, bool resizePane) {
    // With an unchanged state nothing happens, and resizePane is ignored too.
    if (expanded == expand) {
        return;
    }
    expanded = expand;
    host.showExpanded(expand, resizePane);
    if (expand) {
        refreshCurveWindow();
    }
}
