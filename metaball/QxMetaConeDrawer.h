#pragma once
// The wire drawer of a cone metaball figure: the shown cone's base circle
// (1.05 x the visible radius), four lines from it to the apex and the three
// local axes; with a warp the circle and lines are warped, the axes not. It
// reads the figure's own copies, so it follows a deferred drag at once.
// Unlike the other metaball drawers it draws in every pass.

#include "geometry/Qx3DPoint.h"
#include "metaball/QxMetaAxialDrawer.h"

#include <vector>

class QxMetaConeFigure;

class QxMetaConeDrawer final : public QxMetaAxialDrawer<QxMetaConeDrawer, QxMetaConeFigure> {
public:
    QxMetaConeDrawer(int pickMode, QxMetaConeFigure* owner);

    // The world points of the frame as drawn: the 24 base-circle points, then
    // the four lines to the apex (2 points each without a warp, 11 with one),
    // in the order +x, +y, -x, -y.
    static std::vector<Qx3DPoint> framePoints(const QxMetaConeFigure& figure);
};

extern template class QxMetaAxialDrawer<QxMetaConeDrawer, QxMetaConeFigure>;
