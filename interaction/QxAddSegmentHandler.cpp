/*
 * Passes clicks to the form and stretches a band from the start point to the mouse while the end
 * point is awaited. The form's expectingEnd is the only state that decides whether the band is
 * drawn and whether a right click has anything to undo.
 */
#include "interaction/QxAddSegmentHandler.h"

QxAddSegmentHandler::QxAddSegmentHandler(QxViewManagerServices& views) : QxPlacingHandler(views) {}

void QxAddSegmentHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& view) {
    Qx3DPoint world;
    if (!pointUnderMouse(view, point, world))
        return;
    band_.remove();
    form().addClickedPoint(world);
}

void QxAddSegmentHandler::onRButtonDown(QxMousePoint& /*point*/, QxInteractionView& /*view*/) {
    if (form().expectingEnd != 1)
        return;
    band_.remove();
    form().stepBack();
}

void QxAddSegmentHandler::onMouseMove(QxMousePoint& point, QxInteractionView& view) {
    // The start is projected anew on each move, so the band begins where the form's start point
    // now appears.
    if (form().expectingEnd == 1)
        band_.showLine(view, projectToPixel(view, form().startWorld()), {point.x, point.y});
}

void QxAddSegmentHandler::onMaterialsChanged() {
    form().recheckMaterial();
}

void QxAddSegmentHandler::getHelpText(std::u16string& text) {
    text = u"左クリック：線分の頂点を指定します。右クリック：始点を解除します。";
}
