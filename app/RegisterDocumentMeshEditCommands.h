#pragma once
// The document's triangle-mesh split, detach, boolean, corner-cut and bevel
// commands in the main window, each with its menu text, prompt, tool tip and
// enable rule.

#include <vector>

class CMy3DViewDoc;
class QxCommandRegistry;
class QxViewManagerServices;

void registerDocumentMeshEditCommands(QxCommandRegistry& registry, CMy3DViewDoc& document,
                                      QxViewManagerServices& views);

// The commands' ids in registration order.
const std::vector<int>& documentMeshEditCommandIds();
