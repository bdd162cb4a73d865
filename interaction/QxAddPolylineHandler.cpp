/*
 * Turns clicks into vertices held by the form and previews them in two ways: a band from the last
 * vertex to the mouse, and a temporary segment between each pair of clicked vertices. No figure is
 * added while clicking; the destructor clears the previews and then asks the form to commit, so
 * ending the operation is what produces the polyline.
 */
#include "interaction/QxAddPolylineHandler.h"

#include "document/QxViewManagerServices.h"

QxAddPolylineHandler::QxAddPolylineHandler(QxViewManagerServices& views)
    : QxPlacingHandler(views) {}

QxAddPolylineHandler::~QxAddPolylineHandler() {
    views_.clearTemporaryDrawers();
    views_.clearTemporaryFigures();
    band_.remove();
    form().commitPolyline();
}

void QxAddPolylineHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& view) {
    Qx3DPoint world;
    if (!pointUnderMouse(view, point, world))
        return;
    QxAddPolylineForm& f = form();
    f.addVertex(world);
    // The count includes the vertex just added, so its predecessor is at n - 2; after the first
    // click n is 1 and there is no segment to show.
    const std::size_t n = f.vertices.size();
    if (n >= 2) {
        band_.showLine(view, projectToPixel(view, world), {point.x, point.y});
        views_.addTemporarySegment(f.vertices[n - 2], world, f.materialColour());
    }
    views_.redrawTemporaryFigures();
}

void QxAddPolylineHandler::onRButtonDown(QxMousePoint& /*point*/, QxInteractionView& /*view*/) {
    // The redraw below erases the band's picture.
    band_.remove();
    form().removeLastVertex();
}

void QxAddPolylineHandler::onMouseMove(QxMousePoint& point, QxInteractionView& view) {
    const QxAddPolylineForm& f = form();
    if (!f.vertices.empty())
        band_.showLine(view, projectToPixel(view, f.vertices.back()), {point.x, point.y});
}

void QxAddPolylineHandler::getHelpText(std::u16string& text) {
    text = u"左クリック：ポリラインの頂点を順番に指定します。右クリック：直前の点を解除します。";
}
