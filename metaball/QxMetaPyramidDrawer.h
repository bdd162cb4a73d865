#pragma once
// The wire drawer of a pyramid metaball figure: the visible base rectangle, the
// four lateral edges to the apex (both warped with the figure's warp) and the
// three local axes. It reads the figure's own copies, so it follows a deferred
// drag at once. Draws in the first pass only.

#include "geometry/Qx3DPoint.h"
#include "metaball/QxMetaBlockDrawer.h"

#include <vector>

class QxMetaPyramidFigure;

class QxMetaPyramidDrawer final
    : public QxMetaBlockDrawer<QxMetaPyramidDrawer, QxMetaPyramidFigure> {
public:
    QxMetaPyramidDrawer(int pickMode, QxMetaPyramidFigure* owner);

    // The world points of the frame as drawn: without a warp the four base
    // corners followed by the apex; with a warp the 40-point base loop followed
    // by four 11-point edges from each base corner to the apex.
    static std::vector<Qx3DPoint> framePoints(const QxMetaPyramidFigure& figure);
};

extern template class QxMetaBlockDrawer<QxMetaPyramidDrawer, QxMetaPyramidFigure>;
