/*
 * The form carries the picked point from constructor to destructor: the constructor loads it from
 * the main view and marks it, a click that finds a point replaces form value and marker together,
 * and the destructor writes the form's value back. Without a main view the operation still runs,
 * but nothing is loaded or stored.
 */
#include "interaction/QxMoveCentrePickHandler.h"

#include "document/QxViewManagerServices.h"
#include "interaction/QxInteractionView.h"
#include "interaction/QxOperationPieces.h"
#include "interaction/QxOperationSupport.h"

namespace {
constexpr std::uint32_t moveCentrePickHandlerWhite = 0xFFFFFF;
}

QxMoveCentrePickHandler::QxMoveCentrePickHandler(QxViewManagerServices& viewManager)
    : viewManager_(viewManager), form_(currentSystemOf(*viewManager.document())) {
    form_.endOperation = [&viewManager] { viewManager.resetToDefaultInteraction(); };
    if (QxInteractionView* main = mainViewOf(viewManager_)) {
        form_.setPoint(main->specifiedPoint);
        viewManager_.addTemporaryPoint(main->specifiedPoint, moveCentrePickHandlerWhite);
    }
    viewManager_.optionWindowOrigin(form_.windowPlace.x, form_.windowPlace.y);
    window_ = openOptionWindow(form_);
    viewManager_.redrawTemporaryFigures();
}

// The window was opened on a reference to form_, so it is closed while the form still exists. The
// point is converted back to world coordinates only here, in getPoint.
QxMoveCentrePickHandler::~QxMoveCentrePickHandler() {
    viewManager_.deleteTemporaryDrawers();
    if (form_.accepted) {
        if (QxInteractionView* main = mainViewOf(viewManager_))
            main->specifiedPoint = form_.getPoint();
        viewManager_.redraw(false);
    }
    window_.reset();
}

void QxMoveCentrePickHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& view) {
    Qx3DPoint p;
    if (!pointUnderMouse(view, point, p))
        return;
    form_.setPoint(p);
    if (window_)
        window_->showFormValues();
    // Clearing first keeps a single marker on screen however many clicks follow.
    viewManager_.deleteTemporaryDrawers();
    viewManager_.addTemporaryPoint(p, moveCentrePickHandlerWhite);
    viewManager_.redrawTemporaryFigures();
}

void QxMoveCentrePickHandler::onLButtonDblClk(QxMousePoint&, QxInteractionView&) {
    confirmOptionDialog(window_.get());
}

void QxMoveCentrePickHandler::getHelpText(std::u16string& text) {
    text = u"左クリック：移動の中心点を指定します。";
}

int QxMoveCentrePickHandler::getCursor() { return loadOperationCursor(); }
