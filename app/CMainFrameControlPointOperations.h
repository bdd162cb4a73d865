#pragma once
// The control-point move's commands in the main window: "図形編集(&Z)" ›
// "制御点の移動(&P)..." (32844) and the animated "制御点の移動（アニメーション）
// (&M)..." (33236), enabled while figures are shown and checked while their
// operation runs.

#include "app/QxMainMenu.h"

#include <vector>

class CMy3DViewDoc;
class QxCommandRegistry;
class QxViewManagerServices;

void registerControlPointOperations(QxCommandRegistry& registry, CMy3DViewDoc& document,
                                    QxViewManagerServices& views);

std::vector<QxMenuPlacement> controlPointMenuPlacements();
