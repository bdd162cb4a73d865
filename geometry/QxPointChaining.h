#pragma once
// Ordering scattered points into chains (open polylines or closed loops) of
// near neighbours; the loft uses it to order its cross-section curves.

#include "geometry/Qx3DPoint.h"
#include "geometry/QxChainGraph.h"

#include <vector>

// Adds one vertex per point (vertex i carries index i; the vertices are
// prepended, so the list runs from the last point to the first) and links
// each point to at most two near neighbours within `radius`. A radius of 0 or
// less becomes the largest extent of the points' box plus 5e-5 and is written
// back. The graph keeps the radius in searchRadius.
void chainPoints(QxChainGraph& graph, const std::vector<Qx3DPoint>& points, double& radius);

// The graph's chains as point-index lists with a closed flag each (a closed
// chain does not repeat its first point). Points without a neighbour follow
// as chains of one point. Both outputs are appended to.
void extractChains(QxChainGraph& graph, std::vector<std::vector<int>>& chains,
                   std::vector<bool>& closed);
