/*
 * Thin wrappers that spare the handlers a null check on their window and the pick results they
 * have no use for.
 */
#include "interaction/QxOperationPieces.h"

#include "interfaces/QxInteractionHandler.h"
#include "interaction/QxInteractionView.h"
#include "interaction/QxOptionWindow.h"

int loadOperationCursor() { return placementCursorId; }

void confirmOptionDialog(QxOptionWindow* window) {
    if (window != nullptr) {
        window->pressOk();
    }
}

bool pointUnderMouse(QxInteractionView& view, const QxMousePoint& mouse, Qx3DPoint& point,
                     Qx3DPoint& normal) {
    // The view's pick also wants a figure index and a part kind; these locals end here, so callers
    // get only point and normal.
    int figureIndex = -1;
    int partKind = 0;
    return view.get3DPointByMouse(point, normal, figureIndex, partKind, mouse.x, mouse.y);
}

bool pointUnderMouse(QxInteractionView& view, const QxMousePoint& mouse, Qx3DPoint& point) {
    Qx3DPoint normal;
    return pointUnderMouse(view, mouse, point, normal);
}
