/*
 * Shows a hidden 3D cursor and disables its show command until the matching end call, which leaves
 * the cursor visible.
 */
#include "interaction/Qx3DCursorPlacementStart.h"

#include "document/QxViewManagerServices.h"

void begin3DCursorPlacement(QxViewManagerServices& viewManager) {
    if (!viewManager.is3DCursorVisible()) {
        viewManager.setDraw3DCursor(true);
        viewManager.redraw(false);
    }
    viewManager.enableCommand(showCursorCommandId, false);
}

void end3DCursorPlacement(QxViewManagerServices& viewManager) {
    viewManager.enableCommand(showCursorCommandId, true);
}
