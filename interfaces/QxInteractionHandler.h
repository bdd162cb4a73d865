#pragma once
// A mouse operation of the editing views. The view manager owns exactly one
// current handler; the views forward their mouse, capture and cursor messages
// to it, and the document asks it whether auto-save and undo are allowed and
// tells it about undo, redo, material-list and animation-position changes.
// Every operation is a subclass that keeps its own state and overrides the
// calls it needs; the defaults below do nothing, allow auto-save, refuse undo
// and show the arrow.

#include <string>

class QxInteractionView;

// Client coordinates of the view that received a message; while an endless
// drag runs they may lie far outside the window.
struct QxMousePoint {
    int x = 0;
    int y = 0;
    bool operator==(const QxMousePoint&) const = default;
};

// Cursor ids: the arrow, or a cursor resource number (461 is shared by the
// placing and picking operations).
inline constexpr int arrowCursorId = 0;
inline constexpr int placementCursorId = 461;

class QxInteractionHandler {
public:
    virtual ~QxInteractionHandler() = default;
    // Asked by the auto-save timer and the record-count auto-save.
    virtual bool isAutoSaveAllowed() { return true; }
    // After a view has put a new picture on screen.
    virtual void onViewRepainted(QxInteractionView& /*view*/) {}
    virtual void onLButtonDown(QxMousePoint& /*point*/, QxInteractionView& /*view*/) {}
    virtual void onLButtonUp(QxMousePoint& /*point*/, QxInteractionView& /*view*/) {}
    virtual void onLButtonDblClk(QxMousePoint& /*point*/, QxInteractionView& /*view*/) {}
    // The middle button when the right and middle buttons are exchanged.
    virtual void onRButtonDown(QxMousePoint& /*point*/, QxInteractionView& /*view*/) {}
    virtual void onRButtonUp(QxMousePoint& /*point*/, QxInteractionView& /*view*/) {}
    virtual void onRButtonDblClk(QxMousePoint& /*point*/, QxInteractionView& /*view*/) {}
    virtual void onMouseMove(QxMousePoint& /*point*/, QxInteractionView& /*view*/) {}
    // Also called when the handler released the capture itself.
    virtual void onCaptureLost(QxInteractionView& /*view*/) {}
    // Before the document's animation position changes.
    virtual void onAnimationFrameChanging() {}
    // Undo and redo run between these, inside the drawing lock.
    virtual void onBeforeUndo() {}
    virtual void onAfterUndo() {}
    virtual void onBeforeRedo() {}
    virtual void onAfterRedo() {}
    // Undo or redo of a material load, creation or deletion.
    virtual void onMaterialsChanged() {}
    // The status-bar help text: clauses of a gesture, a full-width colon and
    // its effect.
    virtual void getHelpText(std::u16string& text) { text.clear(); }
    virtual int getCursor() { return arrowCursorId; }
    // Asked once at installation: whether undo, redo and the history list
    // work while this operation is current.
    virtual bool isUndoAllowed() { return false; }
    // Asked after each record pushed while this operation is current: true
    // enables the history again.
    virtual bool isUndoAllowedAfterRecord() { return false; }
};

// Bodies that many operations share.
namespace QxInteractionBodies {

// A lost capture cancels a drag like a release at (0, 0).
inline void cancelOnCaptureLost(QxInteractionHandler& handler, QxInteractionView& view) {
    QxMousePoint origin;
    handler.onLButtonUp(origin, view);
}

} // namespace QxInteractionBodies
