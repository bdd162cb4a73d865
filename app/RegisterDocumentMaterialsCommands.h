#pragma once
// The colour, material, texture and attribute commands of the document in the
// main window: 32780, 32782, 32778, 32795, 32864, 32798 and 33164, each with
// its menu text, prompt, tool tip, handler and enable rule.

#include <vector>

class CMy3DViewDoc;
class QxCommandRegistry;
class QxViewManagerServices;

void registerDocumentMaterialsCommands(QxCommandRegistry& registry, CMy3DViewDoc& document,
                                       QxViewManagerServices& views);

// The commands' ids in registration order.
const std::vector<int>& documentMaterialsCommandIds();
