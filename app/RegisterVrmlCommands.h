#pragma once
// The VRML exports in the main window, both in "ファイル(&F)" › "書き出し(&U)":
// the whole scene as VRML 1.0 (33749) and the simple mesh output (33215),
// with their enable rules. Registered before the document's frame commands,
// which then keep 33215's rule.

class CMy3DViewDoc;
class QxCommandRegistry;

void registerVrmlExchangeCommands(QxCommandRegistry& registry, CMy3DViewDoc& document);
