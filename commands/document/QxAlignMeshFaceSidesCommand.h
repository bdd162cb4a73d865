#pragma once
// Command 33153 "表/裏の整列(&A)": the triangles of each selected triangle
// mesh are turned to agree with their neighbours; each mesh is replaced by
// one mesh per region, in one entry "表・裏の整列".

class CMy3DViewDoc;

void onAlignMeshFaceSides(CMy3DViewDoc& document);
