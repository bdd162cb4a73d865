#pragma once
// The wire drawer of a box metaball figure: the shown box's two z faces as
// loops and its four side edges (warped with the figure's warp) and the three
// local axes. It reads the figure's own copies, so it follows a deferred drag
// at once. Draws in the first pass only.

#include "geometry/Qx3DPoint.h"
#include "metaball/QxMetaBlockDrawer.h"

#include <vector>

class QxMetaBoxFigure;

class QxMetaBoxDrawer final : public QxMetaBlockDrawer<QxMetaBoxDrawer, QxMetaBoxFigure> {
public:
    QxMetaBoxDrawer(int pickMode, QxMetaBoxFigure* owner);

    // The world points of the frame as drawn: without a warp the four corners
    // of the lower z face, then those of the upper one; with a warp the two
    // 40-point face loops followed by the four 11-point side edges.
    static std::vector<Qx3DPoint> framePoints(const QxMetaBoxFigure& figure);
};

extern template class QxMetaBlockDrawer<QxMetaBoxDrawer, QxMetaBoxFigure>;
