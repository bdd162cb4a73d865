#pragma once
// The curve and surface commands that make curves from lines, polylines and
// meshes from curves and surfaces, join curves, set and clear creases and
// reverse or swap the directions of surfaces, in the main window: each with
// its menu text and enable rule.

#include <vector>

class CMy3DViewDoc;
class QxCommandRegistry;
class QxViewManagerServices;

void registerCurveBasicsCommands(QxCommandRegistry& registry, CMy3DViewDoc& document,
                                 QxViewManagerServices& views);

// The commands' ids in registration order.
const std::vector<int>& curveBasicsCommandIds();
