#pragma once
// The curve and surface commands that reshape knots and corners — equal knot
// spacing, flattened spans, rounded, chamfered and smoothed corners — and the
// bicubic surfaces made from a subdivision surface, in the main window: each
// with its menu text, prompt, tool tip and enable rule; and the chamfer
// dialog they open.

#include <vector>

class CMy3DViewDoc;
class QWidget;
class QxCommandRegistry;
class QxViewManagerServices;

void registerCurveShapingCommands(QxCommandRegistry& registry, CMy3DViewDoc& document,
                                  QxViewManagerServices& views);

// The commands' ids in registration order.
const std::vector<int>& curveShapingCommandIds();

// Dialog 401 for the chamfer of curves and surfaces (start-up and shut-down).
void installCurveShapingDialogs(QWidget* dialogParent);
void removeCurveShapingDialogs();
