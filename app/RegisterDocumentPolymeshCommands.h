#pragma once
// The document commands that build meshes and polylines from polylines and
// trace mesh borders, in the main window: each with its menu text and enable
// rule.

#include <vector>

class CMy3DViewDoc;
class QxCommandRegistry;
class QxViewManagerServices;

void registerDocumentPolymeshCommands(QxCommandRegistry& registry, CMy3DViewDoc& document,
                                      QxViewManagerServices& views);

// The commands' ids in registration order.
const std::vector<int>& documentPolymeshCommandIds();
