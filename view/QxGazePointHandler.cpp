/*
 * Lets the user pick the gaze point with the mouse or in an option window. A click goes through
 * pointUnderMouse into form_, then to the window's fields and the marker; setGazePoint is called
 * only when the form applies its point. The starting point is taken once, at construction, and the
 * destructor puts it back if the form's keep flag was cleared.
 */
#include "view/QxGazePointHandler.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "interaction/QxInteractionView.h"
#include "interaction/QxOperationPieces.h"
#include "interaction/QxOperationSupport.h"
#include "view/QxViewCameraEdits.h"

namespace {
constexpr std::uint32_t red = 255;
}

QxGazePointHandler::QxGazePointHandler(QxViewManagerServices& viewManager)
    : viewManager_(viewManager), form_(currentSystemOf(*viewManager.document())) {
    if (QxInteractionView* main = viewManager_.getMainInteractionView()) {
        double box[6];
        QxViewCameraEdits::viewBox(main->camera(), box);
        // The middle of the view box: x from 2 to 10 gives 6. Without a main view restore_ stays
        // at the origin.
        restore_ = Qx3DPoint((box[0] + box[3]) / 2, (box[1] + box[4]) / 2, (box[2] + box[5]) / 2);
    }
    form_.setPoint(restore_);
    // Both callbacks capture the view manager, not the handler, so they use none of its members.
    form_.apply = [&viewManager](const Qx3DPoint& world) { viewManager.setGazePoint(world); };
    form_.endOperation = [&viewManager] { viewManager.resetToDefaultInteraction(); };
    viewManager_.addTemporaryPoint(restore_, red);
    viewManager_.redrawTemporaryFigures();
    viewManager_.optionWindowOrigin(form_.windowPlace.x, form_.windowPlace.y);
    window_ = openOptionWindow(form_);
}

QxGazePointHandler::~QxGazePointHandler() {
    if (!form_.keep)
        viewManager_.setGazePoint(restore_);
    window_.reset();
    viewManager_.clearTemporaryDrawers();
    viewManager_.clearTemporaryFigures();
}

void QxGazePointHandler::showMarker(const Qx3DPoint& world) {
    viewManager_.clearTemporaryDrawers();
    viewManager_.clearTemporaryFigures();
    viewManager_.addTemporaryPoint(world, red);
    viewManager_.redrawTemporaryFigures();
}

void QxGazePointHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& view) {
    Qx3DPoint p;
    // A miss leaves the form's values and the marker as they were.
    if (!pointUnderMouse(view, point, p))
        return;
    form_.setPoint(p);
    if (window_)
        window_->showFormValues();
    showMarker(p);
}

void QxGazePointHandler::onRButtonDown(QxMousePoint& point, QxInteractionView& view) {
    onLButtonDown(point, view);
}

void QxGazePointHandler::onLButtonDblClk(QxMousePoint&, QxInteractionView&) {
    confirmOptionDialog(window_.get());
}

void QxGazePointHandler::onRButtonDblClk(QxMousePoint&, QxInteractionView&) {
    confirmOptionDialog(window_.get());
}

void QxGazePointHandler::getHelpText(std::u16string& text) {
    text = u"クリック：注視点を指定します。";
}
