#pragma once
// Growing a surface beyond its open edges: each chosen edge is moved by an
// inward amount (towards the centre of the edge's control points) and an
// upward amount (along the edge's turning normal), and one new span of
// control points joins the old edge to the moved one.

#include "nurbs/QxNurbsSurface.h"

// Edge flags, processed in this order, each on the previous result.
enum QxExtrudedEdge : int {
    extrudeUStart = 1,
    extrudeUEnd = 2,
    extrudeVStart = 4,
    extrudeVEnd = 8,
};

// The u edges are read from the surface before any change, the v edges from
// the grid as grown by the u edges. The normal of the u-end and v-start edges
// is turned over; a straight edge has a zero normal. A direction of degree r
// gains r control points and r knots per extruded edge; the new span is as
// long as the old end span and joins it with a knot of multiplicity r.
// Degrees and closed flags stay; the knot spans are stretched to at least 0.1.
QxNurbsSurface extrudeSurfaceEdges(const QxNurbsSurface& surface, int edgeFlags, double inward,
                                   double upward);
