/*
 * Runs the life of a manipulator drag and leaves its meaning to the derived handler. A press opens
 * the figures' change and captures the mouse, each move hands an updated step to dragStep, and a
 * release or a lost capture closes the change through endDrag. drag_ is the one mark of a running
 * drag, so it is cleared before anything that could call back in. finishOperation closes whatever
 * is still open and must run while the derived object is alive, since it calls its virtual
 * methods.
 */
#include "operations/QxManipulatorDragHandler.h"

#include "document/QxViewManagerServices.h"
#include "figures/core/QxFigureServices.h"
#include "interaction/QxAxisManipulator.h"
#include "interaction/QxInteractionView.h"
#include "interaction/QxOperationPieces.h"
#include "operations/QxRotationDrag.h"

QxManipulatorDragHandler::QxManipulatorDragHandler(QxViewManagerServices& views)
    : views_(views),
      manipulator_(std::make_unique<QxAxisManipulator>(views.getMainInteractionView())) {
    manipulator_->visible = true;
}

// Defined here because the unique_ptr needs the complete QxAxisManipulator to delete it, and the
// header only declares that class.
QxManipulatorDragHandler::~QxManipulatorDragHandler() = default;

void QxManipulatorDragHandler::placeWindow(QxOptionWindowPlace& place) {
    views_.optionWindowOrigin(place.x, place.y);
}

void QxManipulatorDragHandler::showManipulator(const Qx3DPoint& origin) {
    manipulator_->origin = origin;
    // The views get a plain pointer while this handler keeps ownership, so the overlay must be
    // cleared before the manipulator is destroyed.
    views_.addOverlayDrawer(manipulator_.get());
}

void QxManipulatorDragHandler::moveManipulator(const Qx3DPoint& origin) {
    manipulator_->origin = origin;
    views_.redraw(false);
}

void QxManipulatorDragHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& view) {
    if (dragging())
        return;
    if (pickingPoint())
        pickPoint(point, view);
    else
        startDrag(point, view);
}

void QxManipulatorDragHandler::startDrag(const QxMousePoint& point, QxInteractionView& view) {
    beginDrag(DragKind::move, point, view);
}

void QxManipulatorDragHandler::pickPoint(const QxMousePoint& point, QxInteractionView& view) {
    Qx3DPoint world{0, 0, 0};
    if (pointUnderMouse(view, point, world))
        pointPicked(world);
}

void QxManipulatorDragHandler::beginDrag(DragKind kind, const QxMousePoint& point,
                                         QxInteractionView& view,
                                         const Qx3DPoint& startRotation) {
    QxDrawingLock lock(&views_);
    beginFiguresChange();
    // All three points start at the press, so the offset begins at zero. The part highlighted at
    // this moment stays the handle for the whole drag, as hoverStep does not run during one.
    step_ = {point, point, point, manipulator_->highlightedPart};
    startRotation_ = startRotation;
    drag_ = kind;
    view.updateViewCursor();
    view.captureMouse();
}

void QxManipulatorDragHandler::onMouseMove(QxMousePoint& point, QxInteractionView& view) {
    if (!dragging()) {
        hoverStep(point, view);
        return;
    }
    {
        QxDrawingLock lock(&views_);
        // current is set before dragStep and previous after it, so the step sees both ends of the
        // latest move. dx() still counts from the press: pressed at x 100 and moved to 110, then
        // 125, it gives 10, then 25.
        step_.current = point;
        dragStep(step_, view);
        step_.previous = point;
    }
    views_.redraw(false);
}

void QxManipulatorDragHandler::hoverStep(const QxMousePoint& point, QxInteractionView& view) {
    if (pickingPoint())
        return;
    if (manipulator_->highlightPartAt(point, view))
        views_.drawOverlaysNow();
}

Qx3DPoint QxManipulatorDragHandler::dragVector(const QxDragStep& step, QxInteractionView& view,
                                               const Qx3DPoint& anchor) {
    // The pressed part replaces the view's own restriction for this one query; the old value is
    // put back so later moves in the view are unaffected.
    const int restriction = view.moveRestriction;
    if (step.handle != QxAxisManipulator::noPart)
        view.moveRestriction = step.handle;
    Qx3DPoint vector{0, 0, 0};
    view.get3DVectorByMouseMove(vector, step.dx(), step.dy(), anchor);
    view.moveRestriction = restriction;
    return vector;
}

// Call this once per drag step: in the mode below it overwrites startRotation_, and a second call
// would start from angles already turned.
Qx3DPoint QxManipulatorDragHandler::dragAngles(const QxDragStep& step, QxInteractionView& view,
                                               const Qx3DPoint& pivot) {
    const Qx3DPoint angles = rotationDragAngles(view, step.handle, step.press, step.current,
                                                step.previous, pivot, startRotation_);
    // Free turning in the view's own mode composes step by step.
    if (step.handle == QxAxisManipulator::noPart && view.rotationRestriction == 14)
        startRotation_ = angles;
    return angles;
}

void QxManipulatorDragHandler::endDrag(QxInteractionView& view) {
    if (!dragging())
        return;
    const DragKind kind = drag_;
    // Cleared first, so a lost-capture call caused by the release below returns at once and
    // dragEnded already sees no drag running.
    drag_ = DragKind::none;
    {
        QxDrawingLock lock(&views_);
        endFiguresChange();
    }
    dragEnded(kind);
    views_.redraw(false);
    view.releaseMouseCapture();
}

void QxManipulatorDragHandler::onLButtonUp(QxMousePoint&, QxInteractionView& view) {
    endDrag(view);
}

void QxManipulatorDragHandler::onCaptureLost(QxInteractionView& view) { endDrag(view); }

void QxManipulatorDragHandler::onAnimationFrameChanging() { views_.resetToDefaultInteraction(); }

void QxManipulatorDragHandler::finishOperation() {
    if (dragging()) {
        const DragKind kind = drag_;
        drag_ = DragKind::none;
        {
            QxDrawingLock lock(&views_);
            endFiguresChange();
        }
        dragEnded(kind);
    }
    // The order matters: the drag's change is closed before the commit, the window outlives the
    // commit, and the overlay lets go of the manipulator before it is deleted.
    commitOperation();
    window_.reset();
    views_.clearOverlayDrawers();
    manipulator_.reset();
    views_.redraw(false);
}
