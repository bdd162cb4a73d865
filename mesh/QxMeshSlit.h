#pragma once
// Slit of a triangle mesh along chosen edges ("切れ目"): every chosen edge
// that opens becomes two border edges, one per triangle, and every vertex
// where the mesh opens is replaced by one copy per fan of triangles between
// the opened edges. The copies stay at the old position; the slit tool moves
// them apart using the reported lists.

#include "figures/trimesh/QxTriangleMesh.h"

#include <vector>

// Opens the mesh (topology built) along the chosen edges (edge-list indices).
// A vertex splits when it has at least two chosen edges (inner vertex) or at
// least one chosen edge besides its two border edges (border vertex); a chosen
// edge opens when one of its ends splits. Split vertices are deleted (the
// others keep their order) and their copies appended; opened edges are
// deleted and the new side edges appended. Outputs (cleared after the
// checks): per split vertex, in the old vertex order, the indices of its
// copies in fan order, and the number of copies. False, with nothing changed,
// for an empty list or an index not below the edge count; true otherwise, also
// when nothing opened.
bool slitEdges(const std::vector<unsigned>& edges, QxTriangleMesh& mesh,
               std::vector<std::vector<int>>& copies, std::vector<int>& copyCounts);
