#pragma once
// Corner cut of a triangle mesh: the chosen region is rounded off by replacing
// every chosen triangle with up to four smaller ones built from moved vertex
// points, new edge points and a face point.

#include "figures/trimesh/QxTriangleMesh.h"

#include <vector>

// Rebuilds the mesh in place (merge tolerance 1e-05, then buildTopology).
// Triangles whose bit in `chosen` is clear are copied unchanged and added
// first; then the pieces of the chosen triangles, in triangle order. An edge
// is active when both its triangles are chosen; vertices on a border or next
// to an unchosen triangle keep their positions. A chosen triangle without an
// active edge is kept as it is.
//
// `selection` has one bit per triangle on entry; on return it has one bit per
// triangle of the new mesh, each copy and piece taking its source's bit.
// False, changing nothing, when `chosen` or `selection` does not have one bit
// per triangle.
bool cutMeshCorners(const std::vector<bool>& chosen, QxTriangleMesh& mesh,
                    std::vector<bool>& selection);
