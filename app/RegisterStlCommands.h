#pragma once
// The STL export (33057, "ファイル(&F)" › "書き出し(&U)") and the texture
// over all faces (32796, "編集(&E)") in the main window, with their enable
// rules. 32796 stays disabled until the texture chooser is installed.

#include <vector>

class CMy3DViewDoc;
class QxCommandRegistry;

void registerStlExchangeCommands(QxCommandRegistry& registry, CMy3DViewDoc& document);
