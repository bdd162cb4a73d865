#pragma once
// The wire drawer of a cylinder metaball figure: the two end circles (1.05 x
// the visible radius), four lines joining them and the three local axes; with
// a warp the circles and lines are warped, the axes not. It reads the
// figure's own copies, so it follows a deferred drag at once. Draws in the
// first pass only.

#include "geometry/Qx3DPoint.h"
#include "metaball/QxMetaAxialDrawer.h"

#include <vector>

class QxMetaCylinderFigure;

class QxMetaCylinderDrawer final
    : public QxMetaAxialDrawer<QxMetaCylinderDrawer, QxMetaCylinderFigure> {
public:
    QxMetaCylinderDrawer(int pickMode, QxMetaCylinderFigure* owner);

    // The world points of the frame as drawn: the lower and the upper
    // 24-point circle, then the four side lines (2 points each without a
    // warp, 11 with one) at +x, +y, -x, -y.
    static std::vector<Qx3DPoint> framePoints(const QxMetaCylinderFigure& figure);
};

extern template class QxMetaAxialDrawer<QxMetaCylinderDrawer, QxMetaCylinderFigure>;
