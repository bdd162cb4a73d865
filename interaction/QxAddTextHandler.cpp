/*
 * Connects the mouse and the option window to the text form, which does the actual placing. The
 * constructor fills the form from the 3D cursor if it is visible, gives it the way to end the
 * operation, and then opens the window on it. Clicks that hit a point go to placeAt; undo, redo
 * and material changes are passed on so the form can check its state again.
 */
#include "interaction/QxAddTextHandler.h"

#include "document/QxViewManagerServices.h"
#include "interaction/QxOperationPieces.h"
#include "interaction/QxOptionWindow.h"

QxAddTextHandler::QxAddTextHandler(QxViewManagerServices& viewManager)
    : viewManager_(viewManager),
      form_(std::make_unique<QxAddTextForm>(*viewManager.document())) {
    if (viewManager_.is3DCursorVisible()) {
        double centre[3];
        double angles[3];
        double sizes[3];
        viewManager_.getInitialPrimitivePlacement(centre, angles, sizes);
        form_->startAtCursor(centre, angles, sizes);
    }
    form_->endOperation = [this] { viewManager_.resetToDefaultInteraction(); };
    window_ = openOptionWindow(*form_);
    form_->window = window_.get();
}

QxAddTextHandler::~QxAddTextHandler() {
    // Cleared before the window is destroyed, so that showValues cannot reach it during the
    // teardown.
    form_->window = nullptr;
    window_.reset();
}

void QxAddTextHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& view) {
    Qx3DPoint p;
    Qx3DPoint normal;
    if (pointUnderMouse(view, point, p, normal)) {
        form_->placeAt(p, normal, view.viewType);
    }
}

void QxAddTextHandler::onLButtonDblClk(QxMousePoint& /*point*/, QxInteractionView& /*view*/) {
    if (window_) {
        window_->pressOk();
    } else {
        // The form is gone once close returns, so nothing here may use it afterwards.
        form_->close();
    }
}

void QxAddTextHandler::onAfterUndo() { form_->afterUndoOrRedo(); }

void QxAddTextHandler::onAfterRedo() { form_->afterUndoOrRedo(); }

void QxAddTextHandler::onMaterialsChanged() { form_->recheckMaterial(); }

void QxAddTextHandler::getHelpText(std::u16string& text) {
    text = u"クリック：指定の位置に文字列を追加します。";
}

int QxAddTextHandler::getCursor() { return placementCursorId; }
