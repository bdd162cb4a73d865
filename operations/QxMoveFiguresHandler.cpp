/*
 * Turns mouse drags into calls on the form, which changes the figures live. The button and Shift
 * choose the drag kind at the press, and dragStep() then follows that kind until the drag ends.
 */
#include "operations/QxMoveFiguresHandler.h"

#include "document/CMy3DViewDoc.h"
#include "interaction/QxAxisManipulator.h"
#include "interaction/QxInteractionView.h"

void QxMoveFiguresHandler::beginRotation(const QxMousePoint& point, QxInteractionView& view) {
    beginDrag(DragKind::rotate, point, view, form_.appliedRotation());
}

void QxMoveFiguresHandler::startDrag(const QxMousePoint& point, QxInteractionView& view) {
    // Shift turns the figures only while the right button is not set to do so.
    if (!form_.rightDragRotates && view.isShiftDown()) {
        beginRotation(point, view);
        return;
    }
    beginDrag(DragKind::move, point, view);
    form_.beginMoveDrag();
}

void QxMoveFiguresHandler::onRButtonDown(QxMousePoint& point, QxInteractionView& view) {
    if (dragging())
        return;
    if (form_.rightDragRotates) {
        if (form_.pickingCentre())
            pickPoint(point, view);
        else
            beginRotation(point, view);
        return;
    }
    // Move and rotation are zeroed one after the other, each with its own apply.
    form_.move = {0, 0, 0};
    form_.zeroMove();
    form_.rotationDegrees = {0, 0, 0};
    form_.zeroRotation();
}

void QxMoveFiguresHandler::dragStep(const QxDragStep& step, QxInteractionView& view) {
    if (rotating()) {
        form_.rotateByDrag(dragAngles(step, view, form_.centrePoint()));
        return;
    }
    const CMy3DViewDoc& document = *views_.document();
    form_.moveByDrag(dragVector(step, view, document.ucsToWorld(form_.figuresCentre())));
    // Read after the move, because moveByDrag() has just shifted the centre.
    manipulator().origin = form_.centrePoint();
}

void QxMoveFiguresHandler::onRButtonUp(QxMousePoint&, QxInteractionView& view) { endDrag(view); }
