#pragma once
// Subdivision of chosen triangles of a triangle mesh at the midpoints of their
// edges, reporting per source triangle how many pieces it became and where
// each piece corner lies in it, so that per-triangle data can follow.

#include "figures/trimesh/QxTriangleMesh.h"

#include <cstdint>
#include <vector>

// Cuts every selected triangle (bit i of `selection` for triangle i) into two,
// three or four pieces at the midpoints of the chosen edges and rebuilds the
// mesh from the pieces (merge tolerance 1e-12, then buildTopology).
//
// Edges: with approximateSurface or alsoNeighbours, every edge of a selected
// triangle is cut (its neighbours follow); otherwise only edges between two
// selected triangles. With approximateSurface the edge points lie on a cubic
// through the corners, tangent to the smoothed corner normals (smoothingAngle
// in degrees); otherwise they are the plain midpoints.
//
// Outputs (emptied first): pieceCounts gets one entry per source triangle;
// cornerWeightsA and cornerWeightsB get, for every corner of every piece in
// mesh order, the weights a and b of source corners 0 and 1 (corner 2 weighs
// 1 - a - b): three floats per piece, the pieces of source triangle 0 first.
// A piece the mesh refuses is left out of the counts and weights.
//
// False, changing nothing, when the selection's length differs from the
// triangle count.
bool subdivideMeshTriangles(QxTriangleMesh& mesh, std::vector<float>& cornerWeightsA,
                            std::vector<float>& cornerWeightsB,
                            std::vector<std::int32_t>& pieceCounts,
                            const std::vector<bool>& selection, bool approximateSurface,
                            bool alsoNeighbours, double smoothingAngle);
