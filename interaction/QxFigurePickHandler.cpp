/*
 * Forwards mouse events to the pick session and tells the derived operation when a pick has ended.
 */
#include "interaction/QxFigurePickHandler.h"

void QxFigurePickHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& view) {
    picks_.press(point, view);
}

void QxFigurePickHandler::onRButtonDown(QxMousePoint& point, QxInteractionView& view) {
    picks_.press(point, view);
}

void QxFigurePickHandler::onLButtonUp(QxMousePoint& point, QxInteractionView& view) {
    // The session does not record which button started the drag, so whichever comes up first ends
    // it and decides between selecting and deselecting. A drag ended by lost capture stops here,
    // without afterPick.
    if (!picks_.dragging())
        return;
    picks_.release(point, view, !view.isCtrlDown());
    afterPick();
}

void QxFigurePickHandler::onRButtonUp(QxMousePoint& point, QxInteractionView& view) {
    if (!picks_.dragging())
        return;
    picks_.release(point, view, false);
    afterPick();
}

void QxFigurePickHandler::onMouseMove(QxMousePoint& point, QxInteractionView& view) {
    picks_.drag(point, view);
}

void QxFigurePickHandler::onCaptureLost(QxInteractionView&) {
    picks_.captureLost();
}
