/*
 * Feeds clicks to the triangle form and previews the result with a band: a line while one corner
 * is set, a closed outline once two are. The form's nextCorner selects the shape, so the handler
 * keeps no count itself.
 */
#include "interaction/QxAddTriangleHandler.h"

QxAddTriangleHandler::QxAddTriangleHandler(QxViewManagerServices& views)
    : QxPlacingHandler(views) {}

void QxAddTriangleHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& view) {
    Qx3DPoint world;
    if (!pointUnderMouse(view, point, world))
        return;
    QxAddTriangleForm& f = form();
    f.addClickedPoint(world);
    // The form has already advanced: 2 means two corners are set, while 0 means the triangle was
    // just committed and the band must go.
    if (f.nextCorner != 2) {
        band_.remove();
        return;
    }
    const auto second = projectToPixel(view, f.cornerWorld(1));
    // The first point is repeated at the end to close the outline.
    band_.showStrip(view,
                    {second, projectToPixel(view, f.cornerWorld(0)), {point.x, point.y}, second});
}

void QxAddTriangleHandler::onRButtonDown(QxMousePoint& /*point*/, QxInteractionView& /*view*/) {
    band_.remove();
    form().stepBack();
}

void QxAddTriangleHandler::onMouseMove(QxMousePoint& point, QxInteractionView& view) {
    const QxAddTriangleForm& f = form();
    if (f.nextCorner == 1) {
        band_.showLine(view, projectToPixel(view, f.cornerWorld(0)), {point.x, point.y});
    } else if (f.nextCorner == 2) {
        const auto first = projectToPixel(view, f.cornerWorld(0));
        band_.showStrip(view,
                        {first, {point.x, point.y}, projectToPixel(view, f.cornerWorld(1)), first});
    }
}

void QxAddTriangleHandler::onMaterialsChanged() {
    form().recheckMaterial();
}

void QxAddTriangleHandler::getHelpText(std::u16string& text) {
    text = u"左クリック：三角形の頂点を指定します。右クリック：直前の点を解除します。";
}
