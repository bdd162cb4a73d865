// A view's own options: the three placement references of mouse input, the
// drawing plane's grid display and the grid's spacing and line count.
#include "view/Qx3DView.h"

#include "figures/basic/QxDrawingPlaneGridDrawer.h"

// The placement references keep two rules: at least one of them is on, and
// the 3D cursor excludes the other two. Each setter first makes room for the
// new value, then stores it.

void Qx3DView::setPositionByFigure(bool on, int mode) {
    if (on)
        snapOn3DCursor = false;
    else if (!snapOnPlane && !snapOn3DCursor)
        snapOnPlane = true;
    snapOnFigures = on;
    figureSnapKind = mode;
}

void Qx3DView::setPositionByDrawingPlane(bool on, int mode) {
    if (on)
        snapOn3DCursor = false;
    else if (!snapOnFigures && !snapOn3DCursor)
        snapOnFigures = true;
    snapOnPlane = on;
    gridSnap = mode;
}

void Qx3DView::setPositionByCursor(bool on, int mode) {
    if (on) {
        snapOnFigures = false;
        snapOnPlane = false;
    } else if (!snapOnFigures && !snapOnPlane) {
        snapOnFigures = true;
    }
    snapOn3DCursor = on;
    cursorSnapMode = mode;
}

void Qx3DView::setDrawingPlaneShown(bool on) {
    drawingPlaneShown = on;
}

void Qx3DView::setGrid(double spacing, int lineCount) {
    if (gridDrawer == nullptr)
        return;
    gridDrawer->setSpacing(spacing);
    gridDrawer->setLineCount(lineCount < 0 ? 0u : static_cast<unsigned>(lineCount));
}

double Qx3DView::getGridSpacing() const {
    return gridDrawer != nullptr ? gridDrawer->getSpacing()
                                 : QxDrawingPlaneGridDrawer::defaultSpacing;
}

int Qx3DView::getGridLineCount() const {
    return static_cast<int>(gridDrawer != nullptr ? gridDrawer->getLineCount()
                                                  : QxDrawingPlaneGridDrawer::defaultLineCount);
}
