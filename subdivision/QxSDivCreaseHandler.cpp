/*
 * Turns a view's mouse events into drags of the crease tool. A button press starts the drag and
 * captures the mouse, moves draw the band, and the release picks markers and passes the hits on.
 * The tool holds the drag state, so moves and releases ask it before acting.
 */
#include "subdivision/QxSDivCreaseHandler.h"

QxSDivCreaseHandler::QxSDivCreaseHandler(QxDocumentServices& document, QxSDivToolViews& views)
    : QxSDivToolHandler(views, QxSDivToolKind::crease), tool_(document, *this) {}

QxSDivCreaseHandler::~QxSDivCreaseHandler() {
    removeBand();
}

void QxSDivCreaseHandler::onViewRepainted(QxInteractionView& view) {
    if (bandView() != nullptr && bandView() != &view)
        removeBand();
}

void QxSDivCreaseHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& view) {
    // A second button pressed during a drag starts nothing; whichever button is released first
    // decides between selecting and deselecting.
    if (tool_.beginDrag(point.x, point.y))
        views_.captureMouse(view);
}

void QxSDivCreaseHandler::onRButtonDown(QxMousePoint& point, QxInteractionView& view) {
    onLButtonDown(point, view);
}

void QxSDivCreaseHandler::onMouseMove(QxMousePoint& point, QxInteractionView& view) {
    if (tool_.isDragging())
        showBand(view, tool_.getDragStartX(), tool_.getDragStartY(), point.x, point.y);
}

void QxSDivCreaseHandler::onLButtonUp(QxMousePoint& point, QxInteractionView& view) {
    release(point, view, true);
}

void QxSDivCreaseHandler::onRButtonUp(QxMousePoint& point, QxInteractionView& view) {
    release(point, view, false);
}

void QxSDivCreaseHandler::release(const QxMousePoint& point, QxInteractionView& view, bool select) {
    if (!tool_.isDragging())
        return;
    const int minimum =
        select ? QxSDivCreaseTool::selectMinimum : QxSDivCreaseTool::deselectMinimum;
    // Picked before the tool call, which ends the drag and may move the drag start that the region
    // is measured from.
    const std::vector<std::int32_t> hits =
        views_.pickTemporaryDrawers(view, tool_.getPickRegion(point.x, point.y, minimum));
    if (select)
        tool_.selectEdges(point.x, point.y, views_.isAddToSelectionKeyDown(), hits);
    else
        tool_.deselectEdges(point.x, point.y, hits);
    removeBand();
    // Released last: a lost capture cancels, and the drag is over already.
    views_.releaseMouse(view);
}

void QxSDivCreaseHandler::onCaptureLost(QxInteractionView&) {
    removeBand();
    tool_.cancelDrag();
}
