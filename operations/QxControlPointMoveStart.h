#pragma once
// Starting the control-point move from its view commands: 32844 (mode 26)
// and the animated 33236 (mode 76). The same command again ends the running
// operation.

#include <vector>

class CMy3DViewDoc;
class QxViewManagerServices;

inline constexpr int moveControlPointsCommand = 32844;
inline constexpr int animateControlPointsCommand = 33236;

// The document indices of the figures the operation edits: visible figures
// selected as a whole, or partly selected with control points of their
// selected parts; figures of a bone are left out, and the animated
// operation takes only figures of a joint that is not a bone.
std::vector<int> gatherControlPointFigures(CMy3DViewDoc& document, bool animated);

// Ends the operation when its mode is current; otherwise starts it on the
// gathered figures, or shows the command's message when there are none.
void startControlPointMove(CMy3DViewDoc& document, QxViewManagerServices& views, bool animated);
