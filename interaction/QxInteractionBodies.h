#pragma once
// Bodies that many mouse operations share: the right button acting as the
// left one, the release of a drag, and the placement cursor.

#include "interfaces/QxInteractionHandler.h"
#include "interaction/QxInteractionView.h"

namespace QxInteractionBodies {

inline void rightButtonDownAsLeft(QxInteractionHandler& handler, QxMousePoint& point,
                                  QxInteractionView& view) {
    handler.onLButtonDown(point, view);
}

inline void rightButtonUpAsLeft(QxInteractionHandler& handler, QxMousePoint& point,
                                QxInteractionView& view) {
    handler.onLButtonUp(point, view);
}

// Ends a drag: the flag is cleared before the capture goes, so the
// onCaptureLost that the release causes finds no drag left to cancel.
inline void releaseDrag(bool& dragging, QxInteractionView& view) {
    if (!dragging)
        return;
    dragging = false;
    view.releaseMouseCapture();
}

// A repaint of the view that shows a band has wiped it from the picture: the
// band is removed from the view's engine and forgotten. Other views' repaints
// leave it.
inline void dropBandOnRepaint(QxRubberBandHandle& band, QxInteractionView*& bandView,
                              QxInteractionView& repainted) {
    if (!band || bandView != &repainted)
        return;
    repainted.removeRubberBand(band);
    band = nullptr;
    bandView = nullptr;
}

// The cross that the placing and picking operations show.
inline int placementCursor() { return placementCursorId; }

} // namespace QxInteractionBodies
