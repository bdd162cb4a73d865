#pragma once
// Command 32900 "テクスチャの設定...": after its selection step, the
// placement targets are taken from the document's figure list in order
// (wholly selected triangles, meshes, surfaces, subdivision surfaces and
// height maps; partly selected meshes and subdivision surfaces with a copy of
// their selection), the mixed-kind notices are shown, texture display is
// turned on and mode 28 starts on them.

#include "materials/textures/QxTextureProjectionMapping.h"

#include <vector>

class CMy3DViewDoc;
class QxTexture;
class QxViewManagerServices;

// The targets of the current selection, in figure-list order.
std::vector<QxTextureMappingTarget> collectTextureMappingTargets(CMy3DViewDoc& document);

// Starts mode 28 on the selection with `texture` preset (null: none chosen).
// False when there is no target or the operation was not installed.
bool startTextureMapping(CMy3DViewDoc& document, QxViewManagerServices& views,
                         QxTexture* texture = nullptr);
