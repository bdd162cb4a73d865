#pragma once
// Command 33212 "面で切断": the selected segments, polylines, curves and arcs
// are cut where they pass through the selected triangles, triangle meshes
// and surfaces, in one entry "線を面で切断". The faces do not change.

class CMy3DViewDoc;

void onCutLinesByFaces(CMy3DViewDoc& document);
