#pragma once
// The shared enable rules of the document commands (true: enabled); they
// read only the per-type counts of visible figures the editing views refill
// at paint.

class CMy3DViewDoc;

// Visible figures of type code `type` (0–23) at the last count.
unsigned visibleFigureCount(const CMy3DViewDoc& document, int type);

// "figures shown": some figure is visible.
bool onUpdateFiguresShown(const CMy3DViewDoc& document);
// "meshes shown": a triangle mesh (type 3) is visible.
bool onUpdateMeshesShown(const CMy3DViewDoc& document);
// "material figures shown": a figure of a type other than light (5),
// camera path (9) and joint figure (17) is visible.
bool onUpdateMaterialFiguresShown(const CMy3DViewDoc& document);
// The export commands 32816, 32817, 32818.
bool onUpdateExportPoints(const CMy3DViewDoc& document);
bool onUpdateExportLines(const CMy3DViewDoc& document);
bool onUpdateExportFaces(const CMy3DViewDoc& document);
// Subdivision surfaces (type 15) visible; at least two of them.
bool onUpdateSDivSurfacesShown(const CMy3DViewDoc& document);
bool onUpdateTwoSDivSurfacesShown(const CMy3DViewDoc& document);
// A triangle mesh (3) or a subdivision surface (15) is visible.
bool onUpdateMeshesOrSDivSurfacesShown(const CMy3DViewDoc& document);
// A height map (type 16) is visible.
bool onUpdateHeightFieldsShown(const CMy3DViewDoc& document);
// The texture list is not empty and a triangle (2), triangle mesh (3) or
// subdivision surface (15) is visible.
bool onUpdateTexturedFiguresShown(const CMy3DViewDoc& document);
