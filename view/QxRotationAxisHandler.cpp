/*
 * Lets the user set a rotation axis by two clicks and shows it as a temporary segment. The form
 * holds the current vector: the constructor fills it from the main view, a second click overwrites
 * it, and the destructor writes it back if the form was accepted. startMissing_ tells which of the
 * two clicks comes next.
 */
#include "view/QxRotationAxisHandler.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "interaction/QxInteractionView.h"
#include "interaction/QxOperationPieces.h"
#include "interaction/QxOperationSupport.h"

namespace {
constexpr std::uint32_t white = 0xFFFFFF;
}

QxRotationAxisHandler::QxRotationAxisHandler(QxViewManagerServices& viewManager)
    : viewManager_(viewManager), form_(currentSystemOf(*viewManager.document())) {
    form_.endOperation = [&viewManager] { viewManager.resetToDefaultInteraction(); };
    form_.cursorZAxis = [&viewManager] { return cursorZAxis(Qx3DCursorState::read(viewManager)); };
    Qx3DPoint axis(0, 0, 0);
    // Without a main view the form starts with the zero vector.
    if (QxInteractionView* main = viewManager_.getMainInteractionView())
        axis = main->specifiedRotationAxis;
    form_.setVector(axis);
    viewManager_.addTemporarySegment(Qx3DPoint(0, 0, 0), axis, white);
    viewManager_.optionWindowOrigin(form_.windowPlace.x, form_.windowPlace.y);
    window_ = openOptionWindow(form_);
    viewManager_.redrawTemporaryFigures();
}

QxRotationAxisHandler::~QxRotationAxisHandler() {
    viewManager_.deleteTemporaryDrawers();
    band_.remove();
    if (form_.accepted) {
        if (QxInteractionView* main = viewManager_.getMainInteractionView())
            main->specifiedRotationAxis = form_.getVector();
        viewManager_.redraw(false);
    }
    window_.reset();
}

void QxRotationAxisHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& view) {
    Qx3DPoint p;
    if (!pointUnderMouse(view, point, p))
        return;
    if (startMissing_) {
        start_ = p;
    } else {
        band_.remove();
        // Only the direction and length count, not the place: clicks at (1, 0, 0) and (1, 0, 5)
        // give the axis (0, 0, 5). The segment below is still drawn between the clicked points.
        form_.setVector(p - start_);
        if (window_)
            window_->showFormValues();
        viewManager_.deleteTemporaryDrawers();
        viewManager_.addTemporarySegment(start_, p, white);
        viewManager_.redrawTemporaryFigures();
    }
    startMissing_ = !startMissing_;
}

void QxRotationAxisHandler::onMouseMove(QxMousePoint& point, QxInteractionView& view) {
    if (startMissing_)
        return;
    // The start is projected anew on each move, as its pixel depends on the view under the mouse.
    const auto [x, y] = screenPixel(view, start_);
    band_.showLine(view, x, y, point.x, point.y);
}

void QxRotationAxisHandler::onRButtonDown(QxMousePoint&, QxInteractionView&) {
    if (startMissing_)
        return;
    // Drops only the pending first click; the vector in the form stays.
    startMissing_ = true;
    band_.remove();
}

void QxRotationAxisHandler::onLButtonDblClk(QxMousePoint&, QxInteractionView&) {
    confirmOptionDialog(window_.get());
}

void QxRotationAxisHandler::onRButtonDblClk(QxMousePoint&, QxInteractionView&) {
    confirmOptionDialog(window_.get());
}

void QxRotationAxisHandler::getHelpText(std::u16string& text) {
    text = u"左クリック：回転の中心軸を2点で指定します。右クリック：始点を解除します。";
}
