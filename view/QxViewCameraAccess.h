#pragma once
// What the camera tools ask of an editing view beyond QxInteractionView:
// its engine's drawing lock, the flag of command 33064 that keeps the eye in
// place while the angles change, and an immediate repaint. Views that are no
// editing view (the scripted ones of tests) ignore the calls.

class QxInteractionView;

void lockViewDrawing(QxInteractionView& view);
void unlockViewDrawing(QxInteractionView& view);
// Sets the fixed-eye flag and returns its previous value (false for other views).
bool exchangeViewEyeFixed(QxInteractionView& view, bool fixed);
// Invalidates the view's picture and repaints it at once.
void repaintViewNow(QxInteractionView& view);
