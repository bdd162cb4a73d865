#pragma once
// The deformation commands in the program: the six plain ones in
// "図形編集(&Z) > 特殊変形(&W)", the seven animated ones in "アニメーション(&N)",
// each with its texts, its start and the rule that ticks and enables it.

#include "app/QxMainMenu.h"

#include <vector>

class CMy3DViewDoc;
class QxCommandRegistry;
class QxViewManagerServices;

void registerDeformOperationCommands(QxCommandRegistry& registry, CMy3DViewDoc& document,
                                     QxViewManagerServices& views);
std::vector<QxMenuPlacement> deformOperationMenuPlacements();
