// Picking through the engine's selection pass, and the lasso selection.
#include "view/Qx3DView.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "geometry/QxCamera.h"
#include "view/QxGLViewEngine.h"
#include "view/QxLassoPick.h"

#include <QPoint>

namespace {
// A pick that stopped a running frame left the picture half drawn.
void repaintIfFrameAborted(Qx3DView& view) {
    // Asked after the pick, as it is the pick that may stop a frame. The repaint happens at once,
    // before the pick method returns.
    if (view.engine && view.engine->isFrameAborted())
        view.redrawNow();
}

// Keeps the order of the points and only widens whole pixels to doubles.
QxLassoPolygon toLassoPolygon(const std::vector<QPoint>& polygon) {
    std::vector<QxLassoVertex> points;
    points.reserve(polygon.size());
    for (const QPoint& p : polygon)
        points.push_back({static_cast<double>(p.x()), static_cast<double>(p.y())});
    return QxLassoPolygon(std::move(points));
}
} // namespace

bool Qx3DView::pickFigures(std::vector<std::int32_t>& names, int width, int height, bool byDepth,
                           int x, int y) {
    if (!engine)
        return false;
    // The result is stored before the repaint, which runs the interaction handler and must not
    // decide what is returned. False means that nothing was found or that there is no engine.
    const bool found = engine->pickFigures(names, width, height, byDepth, x, y);
    repaintIfFrameAborted(*this);
    return found;
}

bool Qx3DView::pickFigureParts(std::vector<std::int32_t>& names, int width, int height,
                               bool byDepth, int x, int y) {
    if (!engine)
        return false;
    const bool found = engine->pickFigureParts(names, width, height, byDepth, x, y);
    repaintIfFrameAborted(*this);
    return found;
}

bool Qx3DView::pickControlPoints(std::vector<std::int32_t>& names, int width, int height, int x,
                                 int y) {
    if (!engine)
        return false;
    const bool found = engine->pickControlPoints(names, width, height, x, y);
    repaintIfFrameAborted(*this);
    return found;
}

// Works on projected figures, not through the engine's selection pass: the world-to-screen matrix
// brings them into the polygon's pixel coordinates. Without a document or an engine the result is
// empty, just as when nothing is hit.
std::vector<int> Qx3DView::pickFiguresInPolygon(const std::vector<QPoint>& polygon,
                                                const std::vector<int>& candidates) {
    CMy3DViewDoc* doc = viewManager ? viewManager->document() : nullptr;
    if (!doc || !engine)
        return {};
    Qx3DTMatrix worldToScreen;
    camera().getWorldToScreenMatrix(worldToScreen);
    return pickFiguresInLasso(toLassoPolygon(polygon), doc->getFigureList(), candidates,
                              worldToScreen);
}

bool Qx3DView::isPointInPolygon(double x, double y, const std::vector<QPoint>& polygon,
                                int& location) {
    // The polygon is converted anew on each call, which counts when many points are tested against
    // the same one.
    return toLassoPolygon(polygon).contains(x, y, location);
}
