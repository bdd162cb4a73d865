#pragma once
// Command 32976 "角落とし(&B)": the corners of the selected triangles of each
// selected mesh (of every triangle of a mesh selected as a whole) are cut in
// place, in one entry "角落とし" that restores every mesh with its texture
// coordinates and per-triangle materials. Meshes of bones are cut as well.

class CMy3DViewDoc;

void onCutMeshCorners(CMy3DViewDoc& document);
