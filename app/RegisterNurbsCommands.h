#pragma once
// The NURBS primitive commands in the main window ("曲線/曲面(&C)"): each runs
// its add dialog; always enabled.

#include <vector>

class CMy3DViewDoc;
class QxCommandRegistry;
class QxViewManagerServices;

// Registers the eight commands in their menu order with their texts.
void registerNurbsAddCommands(QxCommandRegistry& registry, CMy3DViewDoc& document, QxViewManagerServices& views);

// The commands' ids in menu order.
const std::vector<int>& nurbsAddCommandIds();
