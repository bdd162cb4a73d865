#pragma once
// Border extrusion of a triangle mesh ("縁の押し出し"): strips of new
// triangles grow out of chosen border edges, one row per layer. Every border
// vertex of a chosen edge gets a chain of new vertices, one per layer, created
// at its own position; the caller places them (for example at vertex +
// direction x fraction x distance) from the reported fractions and directions.

#include "figures/trimesh/QxTriangleMesh.h"
#include "geometry/Qx3DPoint.h"

#include <vector>

// Extrudes the chosen edges (edge-list indices) by `layers` rows. Indices
// outside the edge list, edges that are not border edges (they already have a
// faceB) and repeated indices are skipped; 0 layers does nothing. New
// vertices, edges and triangles are appended with their links set (no
// topology rebuild). Outputs (cleared first): per new vertex its index, its
// layer fraction k / layers and the direction of its chain (length 2 in the
// border's plane, or (0, 0, 1) where the outward directions cancel); per
// extruded edge the index of its new border edge (the top of the last layer)
// and the indices of that edge's vertexA and vertexB.
void extrudeBorderEdges(QxTriangleMesh& mesh, std::vector<int>& newVertices,
                        std::vector<double>& fractions, std::vector<Qx3DPoint>& directions,
                        std::vector<int>& newBorderEdges, std::vector<int>& borderVertexA,
                        std::vector<int>& borderVertexB, const std::vector<int>& edges,
                        unsigned layers);
