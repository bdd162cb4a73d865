#pragma once
// The rigid motions in the program: the view commands "移動(&M)...",
// "回転(&R)...", "移動（2点で指定）(&2)..." and "回転（3点で指定）(3)..." in
// "図形編集(&Z)" (enabled while figures are shown, checked while their
// operation runs) and the Qt option windows of their operations.

#include "app/QxMainMenu.h"

#include <vector>

class CMy3DViewDoc;
class QWidget;
class QxCommandRegistry;
class QxViewManagerServices;

void registerMotionOperationCommands(QxCommandRegistry& registry, CMy3DViewDoc& document,
                                     QxViewManagerServices& views);
std::vector<QxMenuPlacement> motionOperationMenuPlacements();

// The option windows open over `dialogParent`; remove takes them away.
void installMotionOperationWindows(QWidget* dialogParent);
void removeMotionOperationWindows();
