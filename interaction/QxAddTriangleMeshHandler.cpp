/*
 * Translates mouse events into changes of the form's point list and draws a rubber band showing
 * where the next triangle would lie. A left click adds a point, a right click takes the last one
 * back, and a move only redraws the band from the stored points. The mesh is committed in the
 * destructor, after the temporary drawers, the temporary figures and the band are gone.
 */
#include "interaction/QxAddTriangleMeshHandler.h"

#include "document/QxViewManagerServices.h"

QxAddTriangleMeshHandler::QxAddTriangleMeshHandler(QxViewManagerServices& views)
    : QxPlacingHandler(views) {
    form().beforeTypedSecondPoint = [this] {
        if (lastView_)
            band_.dropIfOn(*lastView_);
    };
}

QxAddTriangleMeshHandler::~QxAddTriangleMeshHandler() {
    views_.clearTemporaryDrawers();
    views_.clearTemporaryFigures();
    band_.remove();
    form().commitMesh();
}

void QxAddTriangleMeshHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& view) {
    lastView_ = &view;
    Qx3DPoint world;
    if (!pointUnderMouse(view, point, world))
        return;
    QxAddTriangleMeshForm& f = form();
    // The size is still the count before this click: 1 means the clicked point becomes the second,
    // so the band now needs two legs.
    if (f.meshPoints.size() == 1)
        band_.showStrip(view, {projectToPixel(view, world), {point.x, point.y},
                               projectToPixel(view, f.meshPoints.front())});
    else if (f.meshPoints.size() >= 2)
        band_.remove();
    f.addMeshPoint(world);
}

void QxAddTriangleMeshHandler::onRButtonDown(QxMousePoint& /*point*/, QxInteractionView& view) {
    lastView_ = &view;
    if (form().meshPoints.empty())
        return;
    band_.remove();
    form().removeLastMeshPoint();
}

void QxAddTriangleMeshHandler::onMouseMove(QxMousePoint& point, QxInteractionView& view) {
    lastView_ = &view;
    const QxAddTriangleMeshForm& f = form();
    if (f.meshPoints.size() == 1) {
        band_.showLine(view, projectToPixel(view, f.meshPoints.front()), {point.x, point.y});
    } else if (f.meshPoints.size() >= 2) {
        // sideA and sideB hold indices into meshPoints; their last entries are the edge the next
        // triangle closes on.
        const auto& p = f.meshPoints;
        band_.showStrip(view, {projectToPixel(view, p[static_cast<std::size_t>(f.sideA.back())]),
                               {point.x, point.y},
                               projectToPixel(view, p[static_cast<std::size_t>(f.sideB.back())])});
    }
}

void QxAddTriangleMeshHandler::getHelpText(std::u16string& text) {
    text = u"左クリック：三角形メッシュの頂点を順番に指定します。右クリック：直前の点を解除します。";
}
