#pragma once
// Triangulation of one polygonal face of a planar mesh by clipping ears.

#include "geometry/QxGeometryConstants.h"
#include "geometry/QxMeshTopology2D.h"

// Cuts `face` (a simple polygon, its cycle counter-clockwise) into triangles
// with new diagonal edge pairs (mark -1) and new faces; `face` itself is
// unlinked and deleted. No vertex is added. When no further ear can be cut
// (collinear or nearly collinear corners are never cut: those whose ear is at
// most `flatHeight` high over its longest side), the rest of the polygon stays
// one face with more than three corners. Corners within `flatHeight` of an
// ear's box are the candidates of the test whether they block it.
void triangulateFace(QxMeshTopology2D& topology, QxMeshFace* face,
                     double flatHeight = geometricTolerance);
