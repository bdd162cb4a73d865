#pragma once
// Command 33135 "角から線分を作成(&E)": a segment on every crease and border
// edge of the selected triangle meshes (every edge of a mesh drawn without
// smooth shading), in one entry "辺の位置に線分を作成"; a message tells how
// many were added.

class CMy3DViewDoc;
class QxTriangleMeshFigure;
class Qx3DSegment;

#include <vector>

// The edges of the mesh that get a segment, from each edge's first to its
// second point, in edge order.
std::vector<Qx3DSegment> meshEdgeSegments(const QxTriangleMeshFigure& mesh);

void onMakeSegmentsAtMeshEdges(CMy3DViewDoc& document);
