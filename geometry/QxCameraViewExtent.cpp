/*
 * Measures the window at the gaze centre's depth; a perspectiveNear of 0 skips the scaling, which
 * would divide by it.
 */
#include "geometry/QxCamera.h"

void getViewExtent(const QxCamera& camera, double& width, double& height) {
    width = camera.right - camera.left;
    height = camera.top - camera.bottom;
    if (camera.perspective && camera.perspectiveNear != 0.0) {
        const double ratio = camera.eyeDistance / camera.perspectiveNear;
        width *= ratio;
        height *= ratio;
    }
}
