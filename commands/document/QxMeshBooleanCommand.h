#pragma once
// Command 33125 "ブーリアン演算(&B)...": exactly two selected triangle meshes
// are cut along their intersection ("三角形メッシュの交差計算"), or give
// their union ("三角形メッシュの和演算") or common part ("三角形メッシュの積
// 演算"), chosen in dialog 358. Both meshes are replaced by the resulting
// pieces, each with its source's attributes, material and group, not
// selected. The kernel runs on copies scaled into a box 100 across, so its
// fixed tolerances hold for models of any size.

class CMy3DViewDoc;

void onMeshBoolean(CMy3DViewDoc& document);
