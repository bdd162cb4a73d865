#pragma once
// Triangle meshes and detached copies made from subdivision surfaces: the
// exchange writers write them, the "三角形メッシュ作成" command adds them to
// the document. The source figure's shape is never changed (its subdivided
// copy may be brought up to date); the caller owns the result.

#include "figures/sdiv/QxSDivMesh.h"

#include <cstdint>
#include <memory>
#include <vector>

class QxMaterial;
class QxSDivSurfaceFigure;
class QxTriangleMeshFigure;

// fromControlMesh: the control faces split into triangles (quadrilaterals
// along the diagonal with the smaller total area, larger faces by the polygon
// filler); otherwise the triangles of the subdivided surface with texture
// coordinates interpolated over each face. The mesh figure has the source's
// material, smooth shading, a per-triangle material list when some face has
// a material of its own, and one texture entry per triangle for every kind
// some face maps. Triangles the mesh drops take their entries with them.
std::unique_ptr<QxTriangleMeshFigure> makeMeshFigureFromFigure(QxSDivSurfaceFigure& figure,
                                                               bool fromControlMesh);

// makeMeshFigureFromFigure(figure, true) for a figure of `material` whose
// control mesh QxSDivMesh::build would make of these lists with
// `textureKindCount` kinds (then every count is at least 1 and every index
// inside the positions), without building that mesh: the readers that make
// triangle meshes of polygons take this path. `indexLists` is cut to the
// counts.
std::unique_ptr<QxTriangleMeshFigure> makeMeshFigureFromControlLists(
    const std::vector<Qx3DPoint>& positions, std::vector<std::vector<std::int32_t>>& indexLists,
    const std::vector<std::int32_t>& cornerCounts, const std::vector<QxSDivFaceTexCoords>& faceTexCoords,
    const std::vector<QxSDivFaceMaterial>& faceMaterials, int textureKindCount, QxMaterial* material);

// The same with the faces' corners one after another in `corners` (face f
// takes the next cornerCounts[f]); null when the list is too short.
std::unique_ptr<QxTriangleMeshFigure> makeMeshFigureFromControlLists(
    const std::vector<Qx3DPoint>& positions, const std::vector<std::int32_t>& corners,
    const std::vector<std::int32_t>& cornerCounts, const std::vector<QxSDivFaceTexCoords>& faceTexCoords,
    const std::vector<QxSDivFaceMaterial>& faceMaterials, int textureKindCount, QxMaterial* material);

// The copy the exchange writers write: a clone outside any group, neither
// selected nor with selected faces, whose control mesh had one subdivision
// step per level of the source (the level itself is kept).
std::unique_ptr<QxSDivSurfaceFigure> cloneDetached(const QxSDivSurfaceFigure& figure);
