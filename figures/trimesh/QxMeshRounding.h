#pragma once
// Rounding and bump reduction of triangle meshes through the polygon mesh:
// the triangles (with their texture coordinates and materials) become a
// QxSDivMesh, optionally with adjacent triangle pairs merged into
// quadrilaterals, are refined or smoothed there and come back as triangles.

#include "figures/sdiv/QxSDivMesh.h"
#include "geometry/QxTriangleTextureCoords.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QxMaterial;
class QxTriangleMesh;
class QxTriangleMeshEditUndoRecord;
class QxTriangleMeshFigure;

// The per-triangle content of a triangle-mesh figure that rounding rewrites.
struct QxRoundingMeshData {
    static constexpr int textureKindCount = 7;

    std::vector<Qx3DPoint> positions;
    std::vector<std::array<std::int32_t, 3>> triangles;
    // Per texture kind: no list, or one optional entry per triangle.
    std::array<std::optional<std::vector<std::optional<QxTriangleTextureCoords>>>, textureKindCount>
        textureCoords;
    // No list, or one material per triangle (null: the figure's material).
    std::optional<std::vector<QxMaterial*>> materials;
};

// One subdivision step of the given kind (0 quad based, 1 triangle and quad
// based, 2 triangle based). Kind 2 reads the face selection and refills it
// with one flag per new face.
using QxSubdivisionStep =
    std::function<void(QxSDivMesh& mesh, int kind, std::vector<bool>& selection)>;

// Builds the polygon mesh of `data`, merges triangle pairs within
// angleDegrees first when `merge` is set and the kind is not 2 (the
// selection keeps selected and unselected triangles apart when it has bits),
// runs `step` stepCount times and replaces `data` by the fan triangulation of
// the result: each triangle takes its face's material and texture
// coordinates; a kind no face maps gets no list, and the material list exists
// only when some face has a material. False, with `data` unchanged, when the
// triangles do not index the positions.
bool roundTriangleMeshData(QxRoundingMeshData& data, const std::vector<bool>& selection, int kind,
                           int stepCount, bool merge, double angleDegrees,
                           const QxSubdivisionStep& step);

// Builds `mesh` from the positions and triangles of `data` (see
// QxTriangleMesh::build) and drops from `data` the triangles, texture
// coordinates and materials of the triangles the build refused, so that entry
// t belongs to face t. False, with both unchanged, when there is no triangle.
bool buildRoundedMesh(QxTriangleMesh& mesh, QxRoundingMeshData& data);

// Bump reduction: the offsets (one per position, zero for vertices that do
// not move) that smooth the moving vertices stepCount times, each step
// moving them by their smoothing offsets while every other vertex stays put.
// Triangle pairs are merged within angleDegrees first when `merge` is set.
// Indices outside the positions are ignored; all offsets are zero when the
// triangles do not index the positions.
void computeBumpReductionOffsets(std::vector<Qx3DPoint>& offsets,
                                 const std::vector<Qx3DPoint>& positions,
                                 const std::vector<std::array<std::int32_t, 3>>& triangles,
                                 const std::vector<std::int32_t>& movingVertices, int stepCount,
                                 bool merge, double angleDegrees);

// Rounding of a mesh figure: gives the returned edit record its snapshots
// (attributes, texture coordinates when there are any, per-triangle materials
// when there are any, the shape), rounds the figure's triangles with
// roundTriangleMeshData (its part selection keeps merges apart and feeds
// kind 2), replaces the shape and the per-triangle lists, refreshes the
// normals, clears the part selection and updates the member entry. Null,
// with the figure unchanged, without a mesh or when the mesh cannot be
// rebuilt.
std::unique_ptr<QxTriangleMeshEditUndoRecord> roundTriangleMesh(QxTriangleMeshFigure& figure,
                                                                int kind, int stepCount, bool merge,
                                                                double angleDegrees,
                                                                const QxSubdivisionStep& step);

// Bump reduction of a mesh figure: the offsets of computeBumpReductionOffsets
// for its vertices, moving the vertices of the selected triangles when parts
// are selected, else every vertex of a selected figure. The mesh is not
// changed.
void computeBumpReduction(const QxTriangleMeshFigure& figure, std::vector<Qx3DPoint>& offsets,
                          int stepCount, bool merge, double angleDegrees);
