#pragma once
// The commands that start mouse operations in the main window: every row of
// the operation command table registered with its texts, prompt, tool tip,
// update rule and, when the program has its operation, the common flow as
// its handler; their places in the menus and tool bars.

#include "app/QxMainMenu.h"

#include <vector>

class CMy3DViewDoc;
class QxCommandRegistry;
class QxViewManagerServices;

void registerOperationCommands(QxCommandRegistry& registry, CMy3DViewDoc& document,
                               QxViewManagerServices& views);
std::vector<QxMenuPlacement> operationCommandMenuPlacements();
