/*
 * Links the mouse to the form: a drag starts from the rotation already applied, each step passes
 * its angles on, and a right press outside a drag resets the rotation.
 */
#include "operations/QxRotateFiguresHandler.h"

void QxRotateFiguresHandler::startDrag(const QxMousePoint& point, QxInteractionView& view) {
    beginDrag(DragKind::rotate, point, view, form_.appliedRotation());
}

void QxRotateFiguresHandler::dragStep(const QxDragStep& step, QxInteractionView& view) {
    form_.rotateByDrag(dragAngles(step, view, form_.centre));
}

void QxRotateFiguresHandler::onRButtonDown(QxMousePoint&, QxInteractionView&) {
    if (dragging())
        return;
    form_.zero();
}
