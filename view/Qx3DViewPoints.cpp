// Mouse positions of an editing view turned into snapped 3D points.

#include "view/Qx3DView.h"

#include "document/QxViewManagerServices.h"
#include "figures/basic/QxDrawingPlaneGridDrawer.h"
#include "geometry/QxCamera.h"
#include "view/QxViewMapping.h"

// Tries the targets in a fixed order: the 3D cursor alone if it is on, then figures, then the
// working plane. A figure hit therefore wins over the plane even where the plane is nearer.
bool Qx3DView::get3DPointByMouse(Qx3DPoint& point, Qx3DPoint& normal, int& figureIndex,
                                 int& partKind, int x, int y) {
    figureIndex = -1;
    partKind = 0;

    // The 3D cursor excludes every other target.
    if (snapOn3DCursor) {
        if (viewManager == nullptr)
            return false;
        double centre[3], angles[3], size[3];
        viewManager->get3DCursor(centre, angles, size);
        return cursorSnapPoint(centre, angles, size[2], cursorSnapMode, point, normal);
    }

    Qx3DSegment ray = camera().getScreenLine(x, y);
    // The ray is clipped like the picture, so parts hidden by the clip plane are not picked.
    if (!clipPickRay(ray, workingPlane, clipMode))
        return false;

    normal = Qx3DPoint(0, 0, 1);
    if (snapOnFigures && viewManager != nullptr &&
        viewManager->pickPointOnFigures(ray, point, normal, figureIndex, partKind, x, y, *this,
                                        figureSnapKind))
        return true;

    if (!snapOnPlane)
        return false;
    if (!pickPointOnPlane(ray, workingPlane, gridSnap == 1, gridSpacing(), point, normal))
        return false;
    // The figure search may have written an index before it failed; a point on the plane belongs
    // to no figure.
    figureIndex = -1;
    return true;
}

double Qx3DView::gridSpacing() const {
    return gridDrawer ? gridDrawer->getSpacing() : QxDrawingPlaneGridDrawer::defaultSpacing;
}

// The point is both input and result, and is overwritten only when a node is found. Grid snapping
// need not be on, unlike in snapToDrawingPlaneGrid.
bool Qx3DView::nearestDrawingPlaneGridNode(Qx3DPoint& point) const {
    const QxDrawingPlaneGridDrawer grid(&workingPlane, gridSpacing());
    int i = 0;
    int j = 0;
    if (!grid.nearestNode(point, i, j))
        return false;
    grid.gridPoint(point, i, j);
    return true;
}

bool Qx3DView::snapToDrawingPlaneGrid(Qx3DPoint& point) const {
    if (gridSnap != 1)
        return false;
    return nearestDrawingPlaneGridNode(point);
}
