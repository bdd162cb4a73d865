#pragma once
// The document commands on lines and faces in the main window: the line
// intersection, the cut by faces, the vertex alignment, and on triangle
// meshes the segments at their edges and the front/back alignment.

#include <vector>

class CMy3DViewDoc;
class QxCommandRegistry;
class QxViewManagerServices;

// Registers the five commands with their texts, handlers and enable rules.
void registerDocumentCrossingsCommands(QxCommandRegistry& registry, CMy3DViewDoc& document,
                                       QxViewManagerServices& views);

// The commands' ids: 33131, 33212, 33221, 33135, 33153.
const std::vector<int>& documentCrossingsCommandIds();
