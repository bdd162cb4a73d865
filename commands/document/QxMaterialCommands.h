#pragma once
// The colour and material commands of the document: three that colour every
// figure of a family at once, hidden figures included ("図形の色を一度に変更"),
// and two on the selection, down to single triangles of meshes and faces of
// subdivision surfaces and into the definitions of selected part figures.
// Every one records its change under "図形の材質の変更"; a colour becomes the
// material named after it (getMaterialByColor), whose creation is an entry
// "材質の作成" of its own before the command's.

class CMy3DViewDoc;
class QxMaterial;
class QxMaterialChooser;

// 32780 "面(&F)...": triangles, triangle meshes, surfaces, subdivision
// surfaces and height maps. Per-triangle and per-face materials go.
void onSetFaceColorOfAll(CMy3DViewDoc& document);
// 32782 "点(&P)...": points.
void onSetPointColorOfAll(CMy3DViewDoc& document);
// 32778 "線(&L)...": line segments, polylines, curves and arcs.
void onSetLineColorOfAll(CMy3DViewDoc& document);
// 32795 "色の変更...": the selection, with a colour.
void onChangeColorOfSelection(CMy3DViewDoc& document);
// 32864 "材質の変更...": the selection, with a material of the list.
void onChangeMaterialOfSelection(CMy3DViewDoc& document);

// Enabled while the document holds a figure of the family, visible or hidden.
bool onUpdateSetFaceColorOfAll(const CMy3DViewDoc& document);
bool onUpdateSetPointColorOfAll(const CMy3DViewDoc& document);
bool onUpdateSetLineColorOfAll(const CMy3DViewDoc& document);
// "material figures shown", and a material chooser is installed.
bool onUpdateChangeMaterialOfSelection(const CMy3DViewDoc& document);

// The material chooser 32864 opens (not owned; null uninstalls). Without one
// the command does nothing and its rule disables it.
void installSelectionMaterialChooser(QxMaterialChooser* chooser);
QxMaterialChooser* selectionMaterialChooser();

// The material list's "図形に設定": the selection step of 32864, then
// `material` given to the selection as 32864 gives it. False when the step
// was cancelled or the material is null.
bool giveMaterialToSelection(CMy3DViewDoc& document, QxMaterial* material);
