#pragma once
// The projection volume of a camera as the joint-posing operations, the
// viewpoint dialog and the plug-in host read it: top before bottom and far
// before near, so that top - bottom is the height and far - near the depth.

class QxCamera;

void getViewVolume(const QxCamera& camera, double& left, double& right, double& top, double& bottom,
                   double& far, double& near);
