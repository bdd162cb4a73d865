#include "interaction/QxAddPointHandler.h"

QxAddPointHandler::QxAddPointHandler(QxViewManagerServices& views) : QxPlacingHandler(views) {}

void QxAddPointHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& view) {
    Qx3DPoint world;
    Qx3DPoint normal;
    int figureIndex = -1;
    int partKind = 0;
    if (view.get3DPointByMouse(world, normal, figureIndex, partKind, point.x, point.y))
        form().addPoint(world);
}

void QxAddPointHandler::onMaterialsChanged() {
    form().recheckMaterial();
}

void QxAddPointHandler::getHelpText(std::u16string& text) {
    text = u"左クリック：指定の位置に点を追加します。";
}
