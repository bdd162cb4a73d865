#pragma once
// Starting the control-point move from its view commands: 32844 (mode 26)
// and the animated 33236 (mode 76). The same command again ends the running
// operation.

#include <vector>

class CMy3DViewDoc;
class QxViewManagerServices;

inline constexpr int moveControlPointsCommand = 32844;
inline constexpr int animateControlPointsCommand = 33236;

// The document indices of the figures the operation edits. The plain
// operation: the visible selected figures, wholly or partly selected, that
// keep control points to edit (no bone figures); the animated one: the
// figures of a joint that is not a bone (see
// gatherAnimatedControlPointTargets).
std::vector<int> gatherControlPointFigures(CMy3DViewDoc& document, bool animated);

// The view commands 32844 and 33236 through the operation commands' flow.
void startControlPointMove(CMy3DViewDoc& document, QxViewManagerServices& views, bool animated);
