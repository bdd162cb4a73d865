#pragma once
// Camera steps the view tools share, on a bare camera: the view box (the
// gaze centre in the world ± r/√3 on each axis), fitting the view sphere to
// a box, and the switch to perspective. Boxes are maximum x, y, z, then
// minimum x, y, z.

class QxCamera;

namespace QxViewCameraEdits {

void viewBox(const QxCamera& camera, double box[6]);
// The view sphere through the box's corners; false (no change) for an
// inverted box.
bool setRangeByBox(QxCamera& camera, const double box[6]);
// Perspective projection with the angle (degrees, the camera clamps it).
void switchToPerspective(QxCamera& camera, double degrees);
double perspectiveDegrees(const QxCamera& camera);

} // namespace QxViewCameraEdits
