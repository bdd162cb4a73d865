#pragma once
// The mode numbers of the placing operations and their start.

class QxViewManagerServices;

inline constexpr int addPointMode = 17;
inline constexpr int addSegmentMode = 18;
inline constexpr int addTriangleMode = 19;
inline constexpr int addPolylineMode = 20;
inline constexpr int addTriangleMeshMode = 21;

// Starts the placing operation of the mode through the view manager's start
// call (which ends it instead when it is current). False for another mode
// and when the call ended the operation.
bool startPlacingOperation(QxViewManagerServices& views, int mode);
