#pragma once
// Cutting a triangle mesh into groups of one material and one texture each,
// with a vertex duplicated wherever texture coordinates or the material change
// across it: what exchange formats with one material, texture and texture
// coordinate per vertex need.

#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleTexCoords.h"

#include <array>
#include <vector>

class QxMaterial;

// Per group (key: material, then texture, by identity, in the order of an
// ordered map over the pairs): the output vertices (source vertex index with
// one u and one v each), the three corner lists of its triangles in output
// vertex numbers, and the source indices of its triangles. A vertex yields
// one output vertex per run of seam-free triangles around it in each group it
// touches; corners the walk around their vertex does not reach get output
// vertices of their own with u = v = 0. `texCoords` (entries may be null) and
// `materials` may be null; a materials list not of the triangle count is
// ignored. Without triangles the outputs stay unchanged; otherwise they are
// cleared and given one entry per group. The mesh's topology must be built.
void buildExportGroups(const QxTriangleMesh& mesh, std::vector<std::vector<int>>& vertexLists,
                       std::vector<std::vector<float>>& uLists,
                       std::vector<std::vector<float>>& vLists,
                       std::array<std::vector<std::vector<int>>, 3>& cornerLists,
                       std::vector<std::vector<int>>& triangleLists,
                       const QxTriangleTexCoordsList* texCoords,
                       const std::vector<QxMaterial*>* materials);
