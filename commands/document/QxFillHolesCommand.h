#pragma once
// "穴をふさぐ" (33082 in "三角形メッシュの部分(&S)", 33174 in "細分割曲面(&D)"):
// closes the holes of the selected triangle meshes and subdivision surfaces
// next to the faces considered (all faces of a wholly selected figure, else
// its selected faces). A mesh hole is triangulated in the loop's mean plane,
// the triangles put back on the loop's own points and improved by edge flips;
// the new faces become the mesh's face selection. One history entry
// "穴をふさぐ".

#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DTriangle.h"

#include <vector>

class CMy3DViewDoc;

void onFillHoles(CMy3DViewDoc& document);

// The normal of a hole loop's mean plane: the mean over the loop's edges of
// the (unnormalised) normals of the triangles (centre, edge start, edge end),
// normalised; (0, 0, 1) when every component is below 1e-7 in magnitude.
Qx3DPoint holeLoopNormal(const std::vector<Qx3DPoint>& loop);

// The triangles that close one hole loop (points in the direction of the
// border edges), facing against the loop's own turn so that they join the
// faces around the hole; empty when the loop gives none.
std::vector<Qx3DTriangle> fillHoleLoop(const std::vector<Qx3DPoint>& loop);
