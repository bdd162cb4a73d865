#pragma once
// The test that decides whether an edge of the working mesh may be collapsed
// by the edge-vertex clean-up (mesh/QxSuperfluousEdgeVertices.h).

#include "mesh/QxHeapTriangleMesh.h"

#include <vector>

// evaluateEdgeCollapse with the moving vertex and its target named, and a
// scratch list for the triangles walked round the moving vertex (reused by
// the clean-up from one test to the next).
bool evaluateEdgeCollapseWith(const QxHeapMeshEdge* edge, const QxHeapMeshVertex* moving,
                              const QxHeapMeshVertex* target, float& length,
                              std::vector<const QxHeapMeshFace*>& walked);
