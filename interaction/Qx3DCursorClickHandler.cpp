/*
 * Links mouse presses in a view to the click form and its option window. A press that finds a
 * point updates the form, which writes the cursor, and then the window's fields. Destroying the
 * handler ends the placement and lets the form settle the final state.
 */
#include "interaction/Qx3DCursorClickHandler.h"

#include "document/QxViewManagerServices.h"
#include "interaction/Qx3DCursorPlacementStart.h"
#include "interaction/QxInteractionView.h"
#include "interaction/QxOperationPieces.h"
#include "interaction/QxOperationSupport.h"

// The comma expression runs begin3DCursorPlacement before the form's constructor reads the opening
// state.
Qx3DCursorClickHandler::Qx3DCursorClickHandler(QxViewManagerServices& viewManager)
    : viewManager_(viewManager),
      form_((begin3DCursorPlacement(viewManager), currentSystemOf(*viewManager.document())),
            cursorAccessOf(viewManager)) {
    form_.endOperation = [&viewManager] { viewManager.resetToDefaultInteraction(); };
    viewManager_.optionWindowOrigin(form_.windowPlace.x, form_.windowPlace.y);
    window_ = openOptionWindow(form_);
}

Qx3DCursorClickHandler::~Qx3DCursorClickHandler() {
    end3DCursorPlacement(viewManager_);
    // Needs the form's final fields, and comes before the window is released.
    form_.finish();
    window_.reset();
}

void Qx3DCursorClickHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& view) {
    Qx3DPoint p, normal;
    // A miss leaves the cursor and the fields as they were.
    if (!pointUnderMouse(view, point, p, normal))
        return;
    form_.placeAt(p, normal);
    if (window_)
        window_->showFormValues();
}

void Qx3DCursorClickHandler::onRButtonDown(QxMousePoint& point, QxInteractionView& view) {
    onLButtonDown(point, view);
}

// Takes no new point; it only confirms the window.
void Qx3DCursorClickHandler::onLButtonDblClk(QxMousePoint&, QxInteractionView&) {
    confirmOptionDialog(window_.get());
}

void Qx3DCursorClickHandler::onRButtonDblClk(QxMousePoint&, QxInteractionView&) {
    confirmOptionDialog(window_.get());
}

void Qx3DCursorClickHandler::getHelpText(std::u16string& text) {
    text = u"クリック：三次元カーソルの位置を指定します。";
}

int Qx3DCursorClickHandler::getCursor() { return loadOperationCursor(); }
