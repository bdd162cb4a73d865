#pragma once
// The DXF export (32975, "ファイル(&F)" › "書き出し(&U)") in the main window,
// enabled while the document has a figure.

class CMy3DViewDoc;
class QxCommandRegistry;

void registerDxfExportCommand(QxCommandRegistry& registry, CMy3DViewDoc& document);
