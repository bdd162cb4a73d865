/*
 * Passes the mouse events of the part selection on to one gesture object, which does the picking
 * and selecting. Both buttons take the same path and differ only in the boolean argument. The
 * form's two filters are read at the release, so a change in the dialog while a button is down
 * still counts for that drag.
 */
#include "view/QxPartSelectionHandler.h"

#include "document/QxViewManagerServices.h"
#include "view/QxSelectionOperationServices.h"

const char16_t* const QxPartSelectionHandler::helpText =
    u"左クリック、ドラッグ：図形の部分を選択します。＋Shift：以前の選択が解除されません。 "
    u"+Ctrl：部分選択を解除します。右クリック、ドラッグ：部分選択を解除します。";

// The gesture is bound to the object behind services_, so services_ has to be initialized before
// gesture_.
QxPartSelectionHandler::QxPartSelectionHandler(
    std::shared_ptr<QxSelectionOperationServices> services)
    : services_(std::move(services)), gesture_(*services_, QxPartSelectionGesture::Rules{}) {
    QxViewManagerServices& views = services_->views();
    form_.endOperation = [&views] { views.resetToDefaultInteraction(); };
    views.optionWindowOrigin(form_.windowPlace.x, form_.windowPlace.y);
    window_ = openOptionWindow(form_);
}

QxPartSelectionHandler::~QxPartSelectionHandler() {
    gesture_.removeBand();
    // Stored while the window still exists, before it is closed.
    form_.store();
    window_.reset();
}

void QxPartSelectionHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& view) {
    gesture_.press(point, view, true);
}

void QxPartSelectionHandler::onRButtonDown(QxMousePoint& point, QxInteractionView& view) {
    gesture_.press(point, view, false);
}

void QxPartSelectionHandler::onLButtonUp(QxMousePoint& point, QxInteractionView& view) {
    gesture_.release(point, view, true, form_.onlySelected, form_.frontOnly);
}

void QxPartSelectionHandler::onRButtonUp(QxMousePoint& point, QxInteractionView& view) {
    gesture_.release(point, view, false, form_.onlySelected, form_.frontOnly);
}

void QxPartSelectionHandler::onMouseMove(QxMousePoint& point, QxInteractionView& view) {
    gesture_.move(point, view);
}

void QxPartSelectionHandler::onCaptureLost(QxInteractionView&) { gesture_.cancel(); }
