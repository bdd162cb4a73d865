#pragma once
// The view modes dragged with either button (zoom by dragging, the
// perspective setting, the walkthrough): the view manager they work through,
// the press the drag measures from, one cursor, and either button's release
// ending the drag.

#include "interfaces/QxInteractionHandler.h"

class QxViewManagerServices;

class QxViewDragHandler : public QxInteractionHandler {
public:
    void onLButtonUp(QxMousePoint&, QxInteractionView& view) override { endDrag(view); }
    void onRButtonUp(QxMousePoint&, QxInteractionView& view) override { endDrag(view); }
    int getCursor() override { return cursorId_; }

protected:
    QxViewDragHandler(QxViewManagerServices& viewManager, int cursorId)
        : viewManager_(viewManager), cursorId_(cursorId) {}

    // Ends the drag a press started; nothing when none did.
    virtual void endDrag(QxInteractionView& view) = 0;

    QxViewManagerServices& viewManager_;
    QxMousePoint press_;

private:
    int cursorId_;
};
