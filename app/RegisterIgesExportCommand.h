#pragma once
// The IGES export (33745, "ファイル(&F)" › "書き出し(&U)") in the main window,
// enabled while the document has a figure or a part.

class CMy3DViewDoc;
class QxCommandRegistry;

void registerIgesExportCommand(QxCommandRegistry& registry, CMy3DViewDoc& document);
