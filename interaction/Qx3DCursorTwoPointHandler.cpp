/*
 * Turns mouse clicks into the two ends of the 3D cursor's Z axis and keeps the option window in
 * step. form_.nextIsFirst is the state the mouse methods share: while it is true a click sets the
 * first point, and moving or right clicking does nothing; while it is false the band follows the
 * mouse and a click sets the second point. The final write to the cursor is left to the
 * destructor, through form_.finish.
 */
#include "interaction/Qx3DCursorTwoPointHandler.h"

#include "document/QxViewManagerServices.h"
#include "interaction/Qx3DCursorPlacementStart.h"
#include "interaction/QxInteractionView.h"
#include "interaction/QxOperationPieces.h"
#include "interaction/QxOperationSupport.h"

// The comma runs begin3DCursorPlacement before the form's constructor reads the cursor, so the
// saved opening state is the one found after that call.
Qx3DCursorTwoPointHandler::Qx3DCursorTwoPointHandler(QxViewManagerServices& viewManager)
    : viewManager_(viewManager),
      form_((begin3DCursorPlacement(viewManager), currentSystemOf(*viewManager.document())),
            cursorAccessOf(viewManager)) {
    form_.endOperation = [&viewManager] { viewManager.resetToDefaultInteraction(); };
    viewManager_.optionWindowOrigin(form_.windowPlace.x, form_.windowPlace.y);
    window_ = openOptionWindow(form_);
}

Qx3DCursorTwoPointHandler::~Qx3DCursorTwoPointHandler() {
    band_.remove();
    end3DCursorPlacement(viewManager_);
    form_.finish();
    window_.reset();
}

void Qx3DCursorTwoPointHandler::focus(int controlId) {
    if (window_) {
        window_->showFormValues();
        window_->focusField(controlId);
    }
}

void Qx3DCursorTwoPointHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& view) {
    Qx3DPoint p;
    if (!pointUnderMouse(view, point, p))
        return;
    if (form_.nextIsFirst) {
        form_.setFirstPoint(p);
        form_.nextIsFirst = false;
        focus(QxMoveAxisForm::secondPointIds[0]);
        return;
    }
    band_.remove();
    form_.setSecondPoint(p);
    // Written at once, so the cursor follows each pair of clicks; the operation stays open and the
    // next click starts a new pair.
    form_.applyToCursor();
    form_.nextIsFirst = true;
    focus(QxMoveAxisForm::firstPointIds[0]);
}

void Qx3DCursorTwoPointHandler::onRButtonDown(QxMousePoint&, QxInteractionView&) {
    if (form_.nextIsFirst)
        return;
    // Only the band and the flag are reset; the first point's values stay in the form.
    band_.remove();
    form_.nextIsFirst = true;
    focus(QxMoveAxisForm::firstPointIds[0]);
}

void Qx3DCursorTwoPointHandler::onMouseMove(QxMousePoint& point, QxInteractionView& view) {
    if (form_.nextIsFirst)
        return;
    const auto [x, y] = screenPixel(view, form_.getFirstPoint());
    band_.showLine(view, x, y, point.x, point.y);
}

void Qx3DCursorTwoPointHandler::onLButtonDblClk(QxMousePoint&, QxInteractionView&) {
    confirmOptionDialog(window_.get());
}

void Qx3DCursorTwoPointHandler::onRButtonDblClk(QxMousePoint&, QxInteractionView&) {
    confirmOptionDialog(window_.get());
}

void Qx3DCursorTwoPointHandler::getHelpText(std::u16string& text) {
    text = u"左クリック：三次元カーソルのＺ軸の位置を2点で指定します。右クリック：始点を解除します。";
}

int Qx3DCursorTwoPointHandler::getCursor() { return loadOperationCursor(); }
