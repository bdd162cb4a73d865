#pragma once
// Commands that rework the triangles of whole triangle meshes without a
// dialog: "辺上の余分な頂点削除(&S)" (33568) removes vertices that lie in the
// middle of straight borders and creases, "三角形メッシュの辺の最適化"
// (33644) turns inner edges into the shorter diagonals, and
// "三角形メッシュにループ曲面をフィット" (33646) adds, beside each selected
// mesh, a mesh of the Loop surface fitted to it (through the installed
// fitting, see QxLoopSurfaceFitHook.h).

class CMy3DViewDoc;

// Per mesh one edit record (attributes, texture coordinates, per-triangle
// materials when there are any, shape); the figure loses its part
// selection, texture coordinates and per-triangle materials. Bones stay.
void onRemoveRedundantEdgeVertices(CMy3DViewDoc& document);
// Per mesh one edit record (attributes, texture coordinates, shape); the
// texture coordinates are dropped. Bones take part.
void onOptimiseMeshEdges(CMy3DViewDoc& document);
// New unselected meshes with their sources' materials; the sources stay.
// Nothing fitted: no entry.
void onFitLoopSurfaceToMesh(CMy3DViewDoc& document);
// Enabled once a fitting is installed.
bool onUpdateFitLoopSurfaceToMesh(const CMy3DViewDoc& document);
