#pragma once
// The main view's camera travelling along a camera path: equal path lengths
// in equal frame steps on the straight segments between the stations, the
// direction and up vectors blended linearly with the same weights.

#include "geometry/Qx3DPoint.h"

class QxCameraPath;
class QxModelFigure;
class QxViewManagerServices;

struct QxCameraPathPose {
    Qx3DPoint eye{0, 0, 0};
    Qx3DPoint direction{0, 0, 0};
    Qx3DPoint up{0, 0, 0};
};

// The pose of frame n of frameCount (at least 2) on the path; false for a
// path without stations. A segment of length 0 takes its first end, so a
// path whose stations coincide gives its first station.
bool cameraPathPoseAtFrame(const QxCameraPath& path, int frame, int frameCount,
                           QxCameraPathPose& pose);

// The animation settings' camera path when it is still a camera-path figure
// of the document; otherwise the settings drop it (viewpoint fixed) and the
// result is null.
QxModelFigure* validAnimationCameraPath(QxViewManagerServices& views);

// Places the main view's camera for frame n: a 3D main view in parallel
// projection turns perspective at its own angle, the camera moves under the
// drawing lock and the main view is repainted. Nothing without a valid
// camera path; a pose the camera cannot take leaves it where it is.
void moveCameraAlongPath(QxViewManagerServices& views, int frame);
