/*
 * Copies the camera's six volume bounds into the caller's variables as they stand, with no check
 * or reordering.
 */
#include "geometry/QxViewVolume.h"

#include "geometry/QxCamera.h"

void getViewVolume(const QxCamera& camera, double& left, double& right, double& top, double& bottom,
                   double& far, double& near) {
    left = camera.left;
    right = camera.right;
    top = camera.top;
    bottom = camera.bottom;
    far = camera.far;
    near = camera.near;
}
