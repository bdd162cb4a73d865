/*
 * Draws a wire frame by letting Derived fill fixed arrays of loop points and three axis ends, then
 * passing them to the line-drawing helpers.
 */
#pragma once
// The members of QxMetaLoopDrawer (see there).

#include "metaball/QxMetaLoopDrawer.h"
#include "metaball/QxMetaWireDrawing.h"

template <class Derived, class Figure, int Loops>
void QxMetaLoopDrawer<Derived, Figure, Loops>::drawWire(QxGLEngine& engine) const {
    const Figure& f = shape();
    Qx3DPoint points[Loops * loopSegments];
    Derived::loopPoints(f, points);
    drawLineLoops(points, Loops, loopSegments);
    Qx3DPoint ends[3];
    Derived::axisEnds(f, ends);
    drawAxisLines(engine, f.getCentre(), ends);
}
