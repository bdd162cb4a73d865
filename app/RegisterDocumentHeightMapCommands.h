#pragma once
// The document commands on height maps, on the smoothing and clean-up of
// triangle meshes and on texture edges, in the main window: each with its
// menu text and enable rule.

#include <vector>

class CMy3DViewDoc;
class QxCommandRegistry;
class QxViewManagerServices;

void registerDocumentHeightMapCommands(QxCommandRegistry& registry, CMy3DViewDoc& document,
                                       QxViewManagerServices& views);

// The commands' ids in registration order.
const std::vector<int>& documentHeightMapCommandIds();
