// The view manager's pick of a 3D point on the figures: the coarse selection
// pass of the view's engine, then the exact tests of QxFigurePicking.

#include "document/CMy3DViewDoc.h"
#include "geometry/QxCamera.h"
#include "view/Qx3DView.h"
#include "view/Qx3DViewManager.h"
#include "view/QxFigurePicking.h"

#include <cstdint>
#include <vector>

bool Qx3DViewManager::pickPointOnFigures(const Qx3DSegment& ray, Qx3DPoint& point,
                                         Qx3DPoint& normal, int& figureIndex, int& partKind,
                                         int x, int y, Qx3DView& view, int snapKind) {
    std::vector<std::int32_t> names;
    // The view restarts the frame that its selection pass gave up.
    const bool listed = view.pickFigures(names, 5, 5, true, x, y);
    if (!listed || names.empty() || doc == nullptr) {
        return false;
    }
    const QxPickToleranceProbe probe(&view.camera());
    QxFigurePick pick;
    if (!pickNearestFigure(pick, names, doc->getFigureList(), doc->getMetaSurface(), ray, probe,
                           isWireFrameDrawing(), snapKind)) {
        return false;
    }
    point = pick.point;
    normal = pick.normal;
    figureIndex = pick.figureIndex;
    partKind = pick.partIndex;
    return true;
}
