/*
 * Forwards each call to the view when it is a Qx3DView, and otherwise does nothing.
 */
#include "view/QxViewCameraAccess.h"

#include "view/Qx3DView.h"

namespace {

Qx3DView* editingView(QxInteractionView& view) { return dynamic_cast<Qx3DView*>(&view); }

} // namespace

void lockViewDrawing(QxInteractionView& view) {
    if (Qx3DView* v = editingView(view))
        v->lockDrawing();
}

void unlockViewDrawing(QxInteractionView& view) {
    if (Qx3DView* v = editingView(view))
        v->unlockDrawing();
}

// Callers can set the flag for one operation and pass the returned value back in afterwards to
// restore it.
bool exchangeViewEyeFixed(QxInteractionView& view, bool fixed) {
    Qx3DView* v = editingView(view);
    if (!v)
        return false;
    const bool previous = v->eyeFixed;
    v->eyeFixed = fixed;
    return previous;
}

void repaintViewNow(QxInteractionView& view) {
    if (Qx3DView* v = editingView(view))
        v->redrawNow();
}
