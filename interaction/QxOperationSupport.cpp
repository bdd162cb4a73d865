/*
 * Adapts the document and view manager to the small functions that forms and operations work with.
 * The function objects returned here hold references, so the document or view manager must outlive
 * them.
 */
#include "interaction/QxOperationSupport.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "geometry/QxCamera.h"
#include "interaction/QxInteractionView.h"

QxCurrentSystem currentSystemOf(const CMy3DViewDoc& document) {
    // Asks the document at every call instead of once, so a form follows a switch of the current
    // system while it is open.
    return [&document]() -> const QxUserCoordinateSystem* {
        // World converts nothing, not even the clean-up of tiny values.
        if (document.getCurrentUserCoordinateSystemIndex() == 0)
            return nullptr;
        return &document.getCurrentUserCoordinateSystem();
    };
}

std::pair<int, int> screenPixel(QxInteractionView& view, const Qx3DPoint& world) {
    double x = 0;
    double y = 0;
    view.camera().worldToScreen(world, x, y);
    return {static_cast<int>(x), static_cast<int>(y)};
}

QxInteractionView* mainViewOf(QxViewManagerServices& viewManager) {
    return viewManager.getMainInteractionView();
}

void write3DCursor(QxViewManagerServices& viewManager, const Qx3DCursorState& state) {
    // Both writes share one drawing lock, and the redraw waits until it is released, so the new
    // placement is not drawn with the old sizes.
    viewManager.lockDrawing();
    state.writePlacement(viewManager);
    state.writeSizes(viewManager);
    viewManager.unlockDrawing();
    viewManager.redraw(false);
}

Qx3DCursorAccess cursorAccessOf(QxViewManagerServices& viewManager) {
    return {[&viewManager] { return Qx3DCursorState::read(viewManager); },
            [&viewManager](const Qx3DCursorState& state) { write3DCursor(viewManager, state); }};
}
