#pragma once
// "操作(&O)" > "測定(&M)": the position, length and angle measurements
// (modes 57, 58, 59), each ended by its own command while it runs, and the
// coordinate range of the selection (33103) in the measuring dialog 334.
// Qt-free.

#include "view/QxCommandRegistry.h"

#include <vector>

class CMy3DViewDoc;
class QxViewManagerServices;

// Ends the measurement of `mode` when it runs; otherwise the current
// operation goes first and the measurement of `mode` is built and installed
// (through the operation the program registered for the mode).
void startMeasurement(QxViewManagerServices& views, int mode);

// 33103: secures a selection of figures of any kind, then shows the range of
// the selected figures in the current user coordinate system (nothing when
// the selection is cancelled or no dialog is installed).
void measureCoordinateRange(CMy3DViewDoc& document, QxViewManagerServices& views);

// The four commands with their texts and handlers (the mode commands keep
// the check rules the view manager gives them).
std::vector<QxCommand> measurementCommands(CMy3DViewDoc& document, QxViewManagerServices& views);
