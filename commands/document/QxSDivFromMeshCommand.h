#pragma once
// "三角形メッシュから作成(&S)..." (33168): every selected triangle mesh not
// bound to a bone becomes a subdivision surface whose control mesh has the
// mesh's vertices and faces (with their texture coordinates and materials),
// optionally with flat neighbouring triangles joined into quadrilaterals and
// sharp edges creased, as "細分割曲面作成" (403) asks. One history entry
// "細分割曲面作成".

#include <array>
#include <memory>
#include <vector>

class CMy3DViewDoc;
class QxSDivSurfaceMesh;
class QxTriangleMesh;
class QxTriangleMeshFigure;

void onMakeSDivSurfaceFromMesh(CMy3DViewDoc& document);

// The crease bits of every face's edges 0, 1, 2: an edge is a crease exactly
// when the dot product of the face's unit normal with the unit normal of the
// face across it (the zero vector at a border) is below
// cos(smoothing angle) + 5e-05.
std::vector<std::array<bool, 3>> computeMeshEdgeCreases(QxTriangleMesh& mesh,
                                                        double smoothingAngleDegrees);

// The control mesh made from a mesh figure: faces in the mesh's order, seven
// texture-coordinate slots per face, the per-triangle materials; creases from
// the figure's smoothing angle when `creases`; then, when `quads`, triangle
// pairs joined up to `quadAngleDegrees` (never across the border of the
// figure's triangle selection, never across a crease). Null when the figure
// has no triangles.
std::unique_ptr<QxSDivSurfaceMesh> makeControlMeshFromMeshFigure(QxTriangleMeshFigure& figure,
                                                                 bool creases, bool quads,
                                                                 double quadAngleDegrees);
