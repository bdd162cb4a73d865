/*
 * Connects the view's mouse events and an option window to the shared selection gesture. Each
 * event is forwarded with the current area mode, and releases also pass the window's same-group
 * option. The form calls back when the mode changes or the operation is to end.
 */
#include "view/QxFigureSelectionHandler.h"

#include "document/QxViewManagerServices.h"
#include "view/QxSelectionOperationServices.h"

const char16_t* const QxFigureSelectionHandler::rectangleHelpText =
    u"左クリック、ドラッグ：図形を選択します。＋Shift：以前の選択が解除されません。+Ctrl：選択を解除"
    u"します。 右クリック、ドラッグ：選択を解除します。";
const char16_t* const QxFigureSelectionHandler::polygonHelpText =
    u"左クリック、ドラッグ：図形を領域で選択します。＋Shift：以前の選択が解除されません。 "
    u"右クリック、ドラッグ：選択を解除します。";

// services_ and form_ must be initialised before gesture_ and areaMode_, which read them. The
// form's callbacks and window position are set before the window is opened on it.
QxFigureSelectionHandler::QxFigureSelectionHandler(
    std::shared_ptr<QxSelectionOperationServices> services)
    : services_(std::move(services)), areaMode_(form_.areaMode),
      gesture_(*services_, QxFigureSelectionGesture::Rules{}) {
    QxViewManagerServices& views = services_->views();
    form_.areaModeChanged = [this] { areaModeChanged(); };
    form_.endOperation = [&views] { views.resetToDefaultInteraction(); };
    views.optionWindowOrigin(form_.windowPlace.x, form_.windowPlace.y);
    window_ = openOptionWindow(form_);
}

QxFigureSelectionHandler::~QxFigureSelectionHandler() {
    gesture_.removeBand();
    form_.store();
    window_.reset();
}

void QxFigureSelectionHandler::areaModeChanged() {
    // A callback that reports the same mode leaves a polygon in progress alone. After a real
    // change the old points are dropped, and areaMode_ is updated before the help is requested.
    if (form_.areaMode == areaMode_)
        return;
    areaMode_ = form_.areaMode;
    gesture_.clearPolygon();
    services_->views().showInteractionHelp();
}

void QxFigureSelectionHandler::onViewRepainted(QxInteractionView& view) {
    // In rectangle mode a repaint needs no notice, because each move removes the band and adds a
    // new one.
    if (areaMode_ == 1)
        gesture_.viewRepainted(view);
}

void QxFigureSelectionHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& view) {
    gesture_.press(point, view, true, areaMode_);
}

void QxFigureSelectionHandler::onRButtonDown(QxMousePoint& point, QxInteractionView& view) {
    gesture_.press(point, view, false, areaMode_);
}

void QxFigureSelectionHandler::onLButtonUp(QxMousePoint& point, QxInteractionView& view) {
    // The same-group option is read at release, so a change made during the drag still counts.
    gesture_.release(point, view, true, areaMode_, form_.sameGroup);
}

void QxFigureSelectionHandler::onRButtonUp(QxMousePoint& point, QxInteractionView& view) {
    gesture_.release(point, view, false, areaMode_, form_.sameGroup);
}

void QxFigureSelectionHandler::onMouseMove(QxMousePoint& point, QxInteractionView& view) {
    gesture_.move(point, view, areaMode_);
}

void QxFigureSelectionHandler::onCaptureLost(QxInteractionView&) {
    // The views are redrawn only if a drag was really interrupted; a capture lost after a normal
    // release finds no button down.
    if (gesture_.cancel())
        services_->views().redraw(true);
}

void QxFigureSelectionHandler::getHelpText(std::u16string& text) {
    text = form_.areaMode == 1 ? polygonHelpText : rectangleHelpText;
}
