#pragma once
// "STL(&S)..." of "ファイル(&F)" > "書き出し(&U)": the visible surface
// figures and the metaball field written as binary or ASCII STL through the
// shared export frame, with the STL option dialog behind "設定...".

class CMy3DViewDoc;

inline constexpr int kFileExportStlCommand = 33057;

// "STLファイル (*.stl)|*.stl||" with the default extension "stl".
extern const char16_t* const stlExportFilter;
// Shown when no figure is visible.
extern const char16_t* const stlNoMeshMessage;

void OnFileExportStl(CMy3DViewDoc& document);
// Enabled while a triangle, triangle mesh, NURBS surface, subdivision
// surface or height map is visible, or the metaball field has an element.
bool OnUpdateFileExportStl(const CMy3DViewDoc& document);
