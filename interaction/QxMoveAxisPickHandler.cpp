/*
 * Lets the user pick a new axis with two clicks, beginning with the one the main view already has.
 * Clicks write to the form, whose nextIsFirst decides which point is set; a band follows the mouse
 * while the second is awaited. The main view's axis is not touched until the destructor, which
 * stores the form's points if they were accepted.
 */
#include "interaction/QxMoveAxisPickHandler.h"

#include "document/QxViewManagerServices.h"
#include "interaction/QxInteractionView.h"
#include "interaction/QxOperationPieces.h"
#include "interaction/QxOperationSupport.h"

namespace {
constexpr std::uint32_t white = 0xFFFFFF;
}

QxMoveAxisPickHandler::QxMoveAxisPickHandler(QxViewManagerServices& viewManager)
    : viewManager_(viewManager), form_(currentSystemOf(*viewManager.document())) {
    // Captures the view manager rather than this handler, so the callback does not rely on the
    // handler itself.
    form_.endOperation = [&viewManager] { viewManager.resetToDefaultInteraction(); };
    if (QxInteractionView* main = mainViewOf(viewManager_)) {
        form_.setFirstPoint(main->specifiedAxis.getStart());
        form_.setSecondPoint(main->specifiedAxis.getEnd());
        viewManager_.addTemporarySegment(main->specifiedAxis.getStart(),
                                         main->specifiedAxis.getEnd(), white);
    }
    viewManager_.optionWindowOrigin(form_.windowPlace.x, form_.windowPlace.y);
    window_ = openOptionWindow(form_);
    viewManager_.redrawTemporaryFigures();
}

QxMoveAxisPickHandler::~QxMoveAxisPickHandler() {
    viewManager_.deleteTemporaryDrawers();
    band_.remove();
    // The flag starts out true and pressCancel clears it, so an ending that passes through neither
    // button also stores the axis.
    if (form_.accepted) {
        if (QxInteractionView* main = mainViewOf(viewManager_))
            main->specifiedAxis = Qx3DSegment(form_.getFirstPoint(), form_.getSecondPoint());
        viewManager_.redraw(false);
    }
    window_.reset();
}

void QxMoveAxisPickHandler::showFormValues() {
    if (window_)
        window_->showFormValues();
}

void QxMoveAxisPickHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& view) {
    Qx3DPoint p;
    if (pointUnderMouse(view, point, p)) {
        // With clicks A and B, A changes only the field values and the old white line stays; B
        // replaces that line with A-B.
        if (form_.nextIsFirst) {
            form_.setFirstPoint(p);
        } else {
            form_.setSecondPoint(p);
            viewManager_.deleteTemporaryDrawers();
            viewManager_.addTemporarySegment(form_.getFirstPoint(), form_.getSecondPoint(), white);
            viewManager_.redrawTemporaryFigures();
        }
        // Switched only after a hit, so a click on nothing leaves the same point to be picked.
        form_.nextIsFirst = !form_.nextIsFirst;
        showFormValues();
    }
    // Also reached on a miss; the next mouse move draws the band again if the second point is
    // still due.
    band_.remove();
}

void QxMoveAxisPickHandler::onLButtonDblClk(QxMousePoint&, QxInteractionView&) {
    confirmOptionDialog(window_.get());
}

void QxMoveAxisPickHandler::onRButtonDblClk(QxMousePoint&, QxInteractionView&) {
    confirmOptionDialog(window_.get());
}

void QxMoveAxisPickHandler::onRButtonDown(QxMousePoint&, QxInteractionView&) {
    if (form_.nextIsFirst)
        return;
    // Only the turn goes back to the first point; the coordinates in the form keep their values.
    form_.nextIsFirst = true;
    band_.remove();
}

void QxMoveAxisPickHandler::onMouseMove(QxMousePoint& point, QxInteractionView& view) {
    if (form_.nextIsFirst)
        return;
    // Projected anew on each move, so the band starts at the form's current first point as this
    // view shows it, even when focusing a field rather than a click made the second point next.
    const auto [x, y] = screenPixel(view, form_.getFirstPoint());
    band_.showLine(view, x, y, point.x, point.y);
}

void QxMoveAxisPickHandler::getHelpText(std::u16string& text) {
    text = u"左クリック：移動の中心軸を2点で指定します。右クリック：始点を解除します。";
}

int QxMoveAxisPickHandler::getCursor() { return loadOperationCursor(); }
