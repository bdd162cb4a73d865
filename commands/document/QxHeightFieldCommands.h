#pragma once
// The height-map commands of "図形編集(&Z)" › "高さマップ": a new height map
// from an image (dialog 424), one smoothing pass over the selected height
// maps ("滑らかにする（高さマップ）") and triangle meshes made from them
// ("高さマップから三角形メッシュ作成").

#include "figures/basic/QxHeightField.h"

#include <cstdint>
#include <string>
#include <vector>

class CMy3DViewDoc;

// One smoothing pass over a grid of equal rows, every value computed from
// `heights`: corners stay; the other points of the first and last row take
// 0.125, 0.75, 0.125 of their row neighbours and themselves, those of the
// first and last column the same along the column; inner points take that
// kernel in both directions (0.5625 centre, 0.09375 sides, 0.015625
// diagonals). `out` gets the grid's size.
void smoothHeightRows(const QxHeightRows& heights, QxHeightRows& out);

// The triangles a mesh of the grid gets: 2 (rows − 1)(columns − 1), 0 for an
// empty grid.
std::uint64_t heightFieldTriangleCount(std::uint32_t rows, std::uint32_t columns);
// The question asked before the meshes are made: the count, then
// "個の三角形ができますが、実行してもよろしいですか？".
std::u16string heightFieldMeshQuestion(std::uint64_t triangles);

// 33205: runs dialog 424 (QxMakeHeightMapForm), which makes the figure and
// its entry itself.
void onMakeHeightFieldFromImage(CMy3DViewDoc& document);
// 33207: one pass of smoothHeightRows on every selected height map, each
// recorded with its old heights, in one entry.
void onSmoothHeightField(CMy3DViewDoc& document);
// 33211: after the OK/Cancel question, each selected height map is replaced
// by a selected triangle mesh with its material and texture coordinates, in
// its group.
void onMakeMeshFromHeightField(CMy3DViewDoc& document);
