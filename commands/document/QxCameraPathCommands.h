#pragma once
// The commands of the camera-path menu on the selected camera paths: the
// paths resampled along smooth curves (33053), and the viewing directions
// (33058) or the upper vectors (33059) turned round. Each is one history
// entry.

#include <vector>

class CMy3DViewDoc;
class QxCameraPath;

// 33053 "曲線で補間(&I)...": dialog 196, then each path is replaced by one
// sampled from curves through its vertices, direction points and upper
// points ("カメラ経路を曲線で補間"); a path whose curves cannot be made is
// removed without replacement.
void onInterpolateCameraPathsByCurve(CMy3DViewDoc& document);
// 33058 "視線方向反転(&D)": every direction negated ("カメラ経路の方向反転").
void onReverseCameraPathDirection(CMy3DViewDoc& document);
// 33059 "上下反転(&T)": every upper vector negated ("カメラ経路の上下反転").
void onFlipCameraPathUpDown(CMy3DViewDoc& document);
// Enabled while a camera path (type 9) is visible.
bool onUpdateCameraPathsShown(const CMy3DViewDoc& document);

// The number of pieces a path is resampled into: `count` in mode 0, in mode 1
// the smallest integer not below the vertex polygon's length over
// `parameter`; at least 1 and at most 10000 either way.
unsigned cameraPathDivisionCount(const QxCameraPath& path, int mode, unsigned count,
                                 double parameter);
// The path resampled into `divisions` pieces along open curves through its
// vertices, its direction points and its upper points (a two-vertex path gets
// a middle station first). False when a curve cannot be made.
bool interpolateCameraPath(const QxCameraPath& path, unsigned divisions, QxCameraPath& out);
