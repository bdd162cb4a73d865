#pragma once
// The handle at one end of an arc figure: index 0 is the arc's start point,
// index 1 its end point. It has no position source; the position follows
// the arc's shape each time it is asked.

#include "figures/core/QxControlPoint.h"

class QxArcFigure;

class QxArcEndControlPoint : public QxControlPoint {
public:
    QxArcEndControlPoint(int index, QxArcFigure* owner);

    // Index 0: centre + start vector. Index 1: the start vector turned by the
    // arc's angle about its normal, from the centre (the centre itself when
    // the normal is too short to turn about). Any other index: the origin.
    Qx3DPoint& getPosition(Qx3DPoint& out) const override;
};
