#pragma once
// Command 33041 "べベル(&B)..." and its twin 33742 of the subdivision-surface
// menu: the selected triangles of triangle meshes and the selected faces of
// subdivision surfaces move inwards and upwards and are joined to their
// surroundings by a band, with the values of dialog 273, in one entry
// "べベル". Figures left without triangles or faces are removed; the extra
// figures the bevel makes are appended and selected.

class CMy3DViewDoc;

void onBevelMeshOrSDivSurface(CMy3DViewDoc& document);
// 33742: exactly the handler of 33041.
void onBevelSDivSurface(CMy3DViewDoc& document);
