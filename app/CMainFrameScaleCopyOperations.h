#pragma once
// The scale operation ("拡大/縮小...", 32837), the copy along a path
// ("経路に沿った複製(&P)...", 33137) and the parts replacement window (512) in
// the program: the view commands with their menu places, and the windows
// and the replacement record installed at start-up.

#include "app/QxMainMenu.h"

#include <vector>

class CMy3DViewDoc;
class QWidget;
class QxCommandRegistry;
class QxViewManagerServices;

void registerScaleCopyOperationCommands(QxCommandRegistry& registry, CMy3DViewDoc& document,
                                        QxViewManagerServices& views);
// "図形編集(&Z)" › "拡大/縮小..." and "図形編集(&Z)" › "複製(&C)" ›
// "経路に沿った複製(&P)...".
std::vector<QxMenuPlacement> scaleCopyOperationMenuPlacements();

void installScaleCopyOperationWindows(QWidget* dialogParent);
void removeScaleCopyOperationWindows();
