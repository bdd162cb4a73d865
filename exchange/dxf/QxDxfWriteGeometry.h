#pragma once
// The geometry behind the DXF writer's entities: the chains of a polyline's
// point list as point runs, the planar test that picks LWPOLYLINE or a 3D
// POLYLINE, the object coordinate axes of a normal and the sample points of
// a curve.

#include "geometry/Qx3DPoint.h"

#include <vector>

class QxNurbsCurve;
class QxPointList;

struct QxDxfWriteChain {
    std::vector<Qx3DPoint> points;
    // The first point equalled the last, which was dropped.
    bool closed = false;
};

// One run per chain of the list (open chains first, then loops), following
// the shared vertices from one end to the other whatever the direction of
// each segment.
std::vector<QxDxfWriteChain> collectDxfWriteChains(const QxPointList& list);

// True with the fitted unit normal when every point lies within 5e-05 of
// the plane fitted through them.
bool isDxfWritePlanar(const std::vector<Qx3DPoint>& points, Qx3DPoint& normal);


// The points of each knot span i = 0 … m - 2d - 2 at `division` equal steps,
// the last span closed by its end; a point that cannot be evaluated is the
// origin. A division below 1 counts as 1.
void sampleDxfWriteCurve(const QxNurbsCurve& curve, int division, std::vector<Qx3DPoint>& points);
