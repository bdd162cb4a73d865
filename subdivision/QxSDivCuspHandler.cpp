/*
 * Turns mouse events into drags of the cusp tool: a press starts a drag and captures the mouse,
 * moves show a band from the stored start point, and a release picks handles and passes the hits
 * to the tool. The tool alone knows whether a drag is running, so the handler asks it before
 * showing a band or finishing.
 */
#include "subdivision/QxSDivCuspHandler.h"

QxSDivCuspHandler::QxSDivCuspHandler(QxDocumentServices& document, QxSDivToolViews& views)
    : QxSDivToolHandler(views, QxSDivToolKind::cusp), tool_(document, *this) {}

QxSDivCuspHandler::~QxSDivCuspHandler() {
    removeBand();
}

void QxSDivCuspHandler::press(const QxMousePoint& point, QxInteractionView& view, bool rightButton) {
    // The tool refuses a second button during a drag, so the mouse is captured once per drag.
    if (tool_.beginDrag(point.x, point.y, rightButton))
        views_.captureMouse(view);
}

void QxSDivCuspHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& view) {
    press(point, view, false);
}

void QxSDivCuspHandler::onRButtonDown(QxMousePoint& point, QxInteractionView& view) {
    press(point, view, true);
}

void QxSDivCuspHandler::onMouseMove(QxMousePoint& point, QxInteractionView& view) {
    if (tool_.isButtonDown())
        showBand(view, tool_.getDragStartX(), tool_.getDragStartY(), point.x, point.y);
}

void QxSDivCuspHandler::onLButtonUp(QxMousePoint& point, QxInteractionView& view) {
    if (!tool_.isButtonDown())
        return;
    removeBand();
    const std::vector<std::int32_t> hits =
        views_.pickHandleDrawers(view, tool_.getPickRegion(point.x, point.y));
    tool_.finishDrag(point.x, point.y, views_.isAddToSelectionKeyDown(), hits);
    // Released last: a lost capture cancels, and the drag is over already.
    views_.releaseMouse(view);
}

void QxSDivCuspHandler::onCaptureLost(QxInteractionView&) {
    removeBand();
    tool_.cancelDrag();
}
