#pragma once
// The document's scene-aid and camera-path commands in the main window's
// registry: the 3D cursor fit, the background and sky-sphere images, the
// return to the world system, and the camera-path menu.

#include <vector>

class CMy3DViewDoc;
class QxCommandRegistry;
class QxViewManagerServices;

void registerDocumentSceneCommands(QxCommandRegistry& registry, CMy3DViewDoc& document,
                                   QxViewManagerServices& views);
// The ids registered, in registration order.
const std::vector<int>& documentSceneCommandIds();
