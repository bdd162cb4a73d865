#pragma once
// The document commands that weld triangles and meshes into one mesh, make
// subdivision surfaces from meshes and back, refine, connect, merge, detach
// and complete subdivision surfaces and fill holes, in the main window: each
// with its menu text and enable rule.

#include <vector>

class CMy3DViewDoc;
class QxCommandRegistry;
class QxViewManagerServices;

void registerDocumentMeshSDivCommands(QxCommandRegistry& registry, CMy3DViewDoc& document,
                                      QxViewManagerServices& views);

// The commands' ids in registration order.
const std::vector<int>& documentMeshSDivCommandIds();
