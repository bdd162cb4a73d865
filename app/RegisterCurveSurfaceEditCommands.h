#pragma once
// The curve and surface commands that rule and fill surfaces between curves,
// join, detach and gather, make boundary curves, extrude surface edges and
// offset control nets, in the main window: each with its menu text and
// enable rule.

#include <vector>

class CMy3DViewDoc;
class QxCommandRegistry;
class QxViewManagerServices;

void registerCurveSurfaceEditCommands(QxCommandRegistry& registry, CMy3DViewDoc& document,
                                      QxViewManagerServices& views);

// The commands' ids in registration order.
const std::vector<int>& curveSurfaceEditCommandIds();
