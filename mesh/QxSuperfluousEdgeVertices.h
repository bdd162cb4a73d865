#pragma once
// Removal of vertices that add triangles without adding shape: a vertex in the
// middle of a straight border line, or of a straight crease between two flat
// regions, is collapsed onto its neighbour along the line. Candidates go
// shortest edge first (smaller vertex area first among lengths within 1e-9);
// every collapse re-evaluates only the edges around the vertices it touched.

#include "mesh/QxHeapTriangleMesh.h"

class QxTriangleMesh;

// Collapses superfluous edge vertices of the working mesh until none is left.
// Surviving elements keep their order, followed by the vertices and edges the
// collapses made. All work records come from the mesh element arena; if it is
// exhausted, std::bad_alloc leaves the call with the mesh unchanged (when no
// collapse had begun) or emptied, never half-linked.
void removeSuperfluousEdgeVertices(QxHeapTriangleMesh& mesh);

// Whether the edge may be collapsed with its vertexA (moves 0) or vertexB
// (moves 1) moving onto the other end: the edge is a border edge or a crease
// (its triangles' unit normals meet with a dot product of at most 0.9999), the
// moving vertex lies strictly between the target and a neighbour along the
// border or crease line (within 0.0001 of their distance), and every triangle
// around it is flat with one of the two sides. `length` receives the edge's
// length when allowed.
bool evaluateEdgeCollapse(const QxHeapMeshEdge* edge, int moves, float& length);

// The clean-up run on a figure's mesh: a working copy is built from its corner
// lists, cleaned and written back as the mesh's new vertices and triangles
// (face attributes become 0); then the arena is dropped. True when a vertex was
// removed. The mesh is written only after the working copy is done, so when
// std::bad_alloc leaves the call (the arena is dropped then too) the mesh is
// unchanged. A mesh without triangles, or one with a triangle the working mesh
// cannot hold (running along an edge in its neighbour's direction, or a third
// triangle on an edge), is left alone (false): rebuilding would drop it.
bool removeSuperfluousEdgeVertices(QxTriangleMesh& mesh);
