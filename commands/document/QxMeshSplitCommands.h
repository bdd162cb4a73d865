#pragma once
// The triangle-mesh commands that work on one mesh at a time and leave the
// geometry to the mesh figure: dividing the selected triangles, moving them
// into a mesh of their own, and cutting a mesh into its connected parts.

class CMy3DViewDoc;

// 32908 "分割(&D)...": after dialog 233, the selected triangles of each mesh
// (every triangle of a mesh selected as a whole) are divided in place
// ("三角形メッシュの自動分割").
void onSubdivideMeshPart(CMy3DViewDoc& document);
// 33054 "切り離し(&S)": the selected triangles of each mesh become a new,
// selected mesh outside any group ("三角形メッシュの部分の切り離し"; the
// entry is recorded also when nothing was detached).
void onDetachMeshPart(CMy3DViewDoc& document);
// 33120 "連結ごとに分割(&D)": each selected mesh is replaced by one mesh per
// connected part ("連結ごとに分割"), reported with the count of new meshes.
void onSplitMeshByConnection(CMy3DViewDoc& document);
