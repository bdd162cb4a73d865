#pragma once
// Command 33007 "三次元ペイント(&3)...": after its selection step, the figures
// that offer a paintable face are taken from the document's figure list and
// 3D painting (mode 60) starts on them.

#include <vector>

class CMy3DViewDoc;
class QxViewManagerServices;

inline constexpr const char16_t* paintNoTextureMessage =
    u"この操作は、図形にテクスチャを貼ってから実行してください。";
inline constexpr const char16_t* paintNoTexturedFaceMessage =
    u"この操作は、テクスチャの貼られている面を選択してから行ってください。";

// Figure-list indices, in list order, of: selected triangles with their
// texture while kind 0 is shown; meshes with a textured triangle (of any
// kind) among the counted ones (all of a selected mesh, else the selected
// ones); selected height maps and NURBS surfaces with a texture of any kind;
// subdivision surfaces with a textured face (of any kind) among the counted
// ones (all of a selected surface, else the selected faces).
std::vector<int> collectPaintFigures(CMy3DViewDoc& document, int shownKind);

// Starts mode 60 on the collected figures under the drawing lock; shows
// the message and starts nothing when there is none.
bool startPaintFromSelection(CMy3DViewDoc& document, QxViewManagerServices& views);
