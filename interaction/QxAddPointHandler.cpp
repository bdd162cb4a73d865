/*
 * Passes each left click that gives a world point to the form, and has the form check its material
 * when the document's materials change.
 */
#include "interaction/QxAddPointHandler.h"

QxAddPointHandler::QxAddPointHandler(QxViewManagerServices& views) : QxPlacingHandler(views) {}

void QxAddPointHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& view) {
    Qx3DPoint world;
    if (pointUnderMouse(view, point, world))
        form().addPoint(world);
}

void QxAddPointHandler::onMaterialsChanged() {
    form().recheckMaterial();
}

void QxAddPointHandler::getHelpText(std::u16string& text) {
    text = u"左クリック：指定の位置に点を追加します。";
}
