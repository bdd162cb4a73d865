/*
 * Moves the planes of several views to a common origin and makes such a move undoable by
 * exchanging the stored frame with the main view's current one.
 */
#include "interaction/QxDrawingPlaneUndoRecord.h"

#include "document/QxViewManagerServices.h"
#include "interaction/QxInteractionView.h"

void moveDrawingPlaneOrigins(const std::vector<QxInteractionView*>& views,
                             const Qx3DPoint& origin) {
    for (QxInteractionView* view : views) {
        if (view == nullptr) {
            continue;
        }
        const Qx3DTriangle& plane = view->getDrawingPlane();
        const Qx3DPoint x = plane.getVertex1() - plane.getVertex0();
        // Edges are taken relative to the old origin, so (0,0,0), (1,0,0), (0,1,0) moved to
        // (5,0,0) becomes (5,0,0), (6,0,0), (5,1,0).
        const Qx3DPoint y = plane.getVertex2() - plane.getVertex0();
        view->setDrawingPlane(Qx3DTriangle(origin, origin + x, origin + y));
    }
}

QxDrawingPlaneUndoRecord::QxDrawingPlaneUndoRecord(QxViewManagerServices& viewManager,
                                                   const Qx3DTriangle& previous)
    : manager(viewManager), frame(previous) {}

void QxDrawingPlaneUndoRecord::getName(std::u16string& out) const { out = u"描画平面の設定"; }

bool QxDrawingPlaneUndoRecord::swap() {
    QxInteractionView* main = manager.getMainInteractionView();
    if (main == nullptr) {
        return false;
    }
    // Copied before the move replaces it; stored afterwards, it is what the next swap returns to.
    const Qx3DTriangle current = main->getDrawingPlane();
    moveDrawingPlaneOrigins(manager.getInteractionViews(), frame.getVertex0());
    frame = current;
    manager.redraw(true);
    return true;
}
