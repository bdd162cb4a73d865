#pragma once
// Smoothing of whole triangle meshes: "丸める(&R)..." (33127, dialog 360)
// replaces each selected mesh by a rounded, finer one; "凹凸を減らす(&F)..."
// (33128, dialog 361) moves the vertices of the selected triangles (of whole
// selected meshes) so that bumps flatten, keeping every vertex and face.
// Meshes of bones are left out of both.

class CMy3DViewDoc;

// One entry "三角形メッシュを丸める" with one edit record per mesh.
void onRoundMesh(CMy3DViewDoc& document);
// One entry "三角形メッシュの凹凸を減らす" holding one vertex-move record for
// all meshes.
void onReduceMeshUnevenness(CMy3DViewDoc& document);
