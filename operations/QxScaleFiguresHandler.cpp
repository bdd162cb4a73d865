/*
 * Turns mouse input into calls on the scale form, which holds the values and transforms the
 * figures, and keeps the manipulator and direction arrow in step with it. Control also runs back:
 * the form reports changes through hooks set in the constructor, and these move the view aids or
 * refresh the option window. A drag passes the form its movement together with the factors saved
 * at the press. The form works in user coordinates and the views in world coordinates, so points
 * and movements are converted here on the way in.
 */
#include "operations/QxScaleFiguresHandler.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentPrompts.h"
#include "document/QxViewManagerServices.h"
#include "figures/materials/QxMaterial.h"
#include "interaction/QxAxisManipulator.h"
#include "interaction/QxInteractionView.h"
#include "interaction/QxPointMarkerDrawer.h"
#include "operations/QxOperationCommands.h"

namespace {
constexpr std::uint32_t scaleArrowWhite = 0xFFFFFF;
constexpr int scaleCommandId = 32837;
} // namespace

QxScaleFiguresHandler::QxScaleFiguresHandler(QxViewManagerServices& views)
    : QxManipulatorDragHandler(views), document_(*views.document()),
      form_(*views.document(), views) {
    form_.endOperation = [&views] { views.resetToDefaultInteraction(); };
    form_.helpChanged = [&views] { views.showInteractionHelp(); };
    form_.updateManipulator = [this] { updateManipulator(); };
    form_.modeChanged = [this] {
        showArrow(form_.directional);
        updateManipulator();
    };
    markerMaterial_.reset(document_.getMaterialByColor(scaleArrowWhite, false, false));
    // The drawer gets the material as a bare pointer; markerMaterial_ is declared before marker_,
    // so it is destroyed after it.
    marker_ = std::make_unique<QxPointMarkerDrawer>(
        Qx3DSegment(Qx3DPoint(0, 0, 0), Qx3DPoint(0, 0, 0)), 0, markerMaterial_.get());
    openWindow(form_);
    form_.showValues = [this] {
        if (window_)
            window_->showFormValues();
    };
}

// The hooks are cleared first, so that nothing the form does while finishing reaches the window or
// the arrow. The views hold marker_ as a bare pointer, so it must be taken off before the member
// is freed. finishOperation has to run here, because in the base destructor form_ and this class's
// overrides would already be gone.
QxScaleFiguresHandler::~QxScaleFiguresHandler() {
    form_.showValues = nullptr;
    form_.updateManipulator = nullptr;
    form_.modeChanged = nullptr;
    form_.helpChanged = nullptr;
    if (arrowShown_)
        views_.removeTemporaryDrawer(marker_.get());
    finishOperation();
}

void QxScaleFiguresHandler::setFigures(const std::vector<int>& indices) {
    form_.setFigures(indices);
    showManipulator(form_.manipulatorOrigin());
    if (form_.directional) {
        showArrow(true);
        updateDirectionArrow();
    }
}

// The early return keeps adding and removing the drawer paired, even when setFigures and
// modeChanged both ask for the arrow.
void QxScaleFiguresHandler::showArrow(bool on) {
    if (on == arrowShown_)
        return;
    if (on)
        views_.addTemporaryDrawer(marker_.get());
    else
        views_.removeTemporaryDrawer(marker_.get());
    arrowShown_ = on;
}

void QxScaleFiguresHandler::updateDirectionArrow() {
    marker_->setSegment(Qx3DSegment(form_.arrowStart(), form_.arrowEnd()));
    manipulator().origin = form_.manipulatorOrigin();
    views_.redrawMovingFigures({marker_.get()});
}

void QxScaleFiguresHandler::updateManipulator() {
    if (form_.directional)
        updateDirectionArrow();
    else
        moveManipulator(form_.manipulatorOrigin());
}

// The factors are copied because appliedScale can change with each step. A drag begun at factor 2
// passes 2 as its start until it ends.
void QxScaleFiguresHandler::startDrag(const QxMousePoint& point, QxInteractionView& view) {
    for (int k = 0; k < 3; ++k)
        startScale_[k] = form_.appliedScale[k];
    beginDrag(DragKind::move, point, view);
}

void QxScaleFiguresHandler::pointPicked(const Qx3DPoint& world) {
    const Qx3DPoint ucs = document_.worldToUcs(world);
    moveManipulator(ucs);
    form_.setCentre(ucs);
}

// The movement is a difference between points, so it is converted as a vector. With a user origin
// at (10, 0, 0) and parallel axes, (3, 0, 0) must stay (3, 0, 0); converted as a point it would
// become (-7, 0, 0).
void QxScaleFiguresHandler::dragStep(const QxDragStep& step, QxInteractionView& view) {
    const Qx3DPoint movement = dragVector(step, view, document_.ucsToWorld(form_.centrePoint));
    form_.dragTo(document_.worldToUcsVector(movement), startScale_);
    if (!form_.directional)
        manipulator().origin = form_.manipulatorOrigin();
}

void QxScaleFiguresHandler::onRButtonDown(QxMousePoint&, QxInteractionView&) {
    if (dragging())
        return;
    form_.resetToNeutral();
}

void QxScaleFiguresHandler::onRButtonUp(QxMousePoint&, QxInteractionView& view) {
    endDrag(view);
}

void QxScaleFiguresHandler::getHelpText(std::u16string& text) {
    text = form_.helpText();
}

// Picking the centre takes precedence over directional mode, since a click then places a point.
int QxScaleFiguresHandler::getCursor() {
    if (form_.specifyCentre)
        return placementCursorId;
    if (form_.directional)
        return arrowCursorId;
    return scaleCursorId;
}

void startScaleFigures(CMy3DViewDoc& document, QxViewManagerServices& views) {
    runOperationCommand(document, views, scaleCommandId);
}
