#pragma once
// The material list's commands on the document: create, copy, load from a
// material file, delete, select the figures that use materials and give a
// material to the selection or to a dropped-on figure. Each is one history
// entry; positions are indices into the document's material list.

#include <string>
#include <vector>

class CMy3DViewDoc;
class QxMaterial;
class QxModelFigure;

// "材質" followed by the number of materials.
std::u16string newMaterialName(const CMy3DViewDoc& document);
// "コピー" + name, or the first of that + "2", "3", ... that no material has.
std::u16string copyMaterialName(const CMy3DViewDoc& document, const std::u16string& sourceName);

// "作成...": a copy of the first material's parameters under newMaterialName,
// appended ("材質の作成"). Its position; -1 with an empty list.
int createListMaterial(CMy3DViewDoc& document);
// "複製": each selected position in ascending order is copied and appended,
// one "材質の複製" entry per copy. The new positions.
std::vector<int> copyListMaterials(CMy3DViewDoc& document, std::vector<int> selected);
// "読み込み...": a material read from the file is appended ("材質の読み込み")
// and the material windows refreshed. Its position, or -1 when the file could
// not be read (the document unchanged).
int loadListMaterial(CMy3DViewDoc& document, const std::string& path);
// "削除": the selected materials leave the list; figures, triangles and faces
// that used them get the first unselected material. One material always
// stays. False when nothing was deleted.
bool deleteListMaterials(CMy3DViewDoc& document, std::vector<int> selected);
// "図形選択": selects the figures (and triangles and faces) that use one of
// the selected materials, as one entry "材質から図形選択"; nothing is
// deselected. False when nothing changed.
bool selectFiguresOfListMaterials(CMy3DViewDoc& document, const std::vector<int>& selected);
// "図形に設定": the selection step, then the material at `position` given to
// the selected figures as "材質の変更..." gives it. False when nothing changed.
bool giveListMaterialToSelection(CMy3DViewDoc& document, int position);
// An entry dropped on `target` (a figure that can have a material): the
// selection is put aside, the target (or its selected triangles or faces)
// gets the material, and the selection comes back.
bool dropListMaterialOnFigure(CMy3DViewDoc& document, int position, QxModelFigure* target);
