#include "document/QxRenderSettings.h"

#include "geometry/QxParallelTeam.h"

#include <utility>

// The default is the parallel layer's team: the processors of the affinity
// mask, cut to the cgroup quota and KM_THREADS.
QxRenderSettings::QxRenderSettings() : threadCount(QxParallelTeam::largestSize()) {}

void QxRenderSettings::resetToDefaults() {
    QxRenderSettings defaults;
    defaults.celestialLightPower = celestialLightPower;
    defaults.giShadowDirectLight = giShadowDirectLight;
    // The image size dialog's "keep the view's aspect" switch is not in the
    // settings file; the reset sets the size without it, so it ends off.
    defaults.keepViewAspect = false;
    defaults.cameraSource = cameraSource;
    defaults.cameraViewIndex = cameraViewIndex;
    defaults.cameraEyePosition = std::move(cameraEyePosition);
    *this = std::move(defaults);
}

bool QxRenderSettings::setImageSize(int width, int height, bool keepAspect) {
    if (width <= 0 || height <= 0 || (width == imageWidth && height == imageHeight))
        return false;
    imageWidth = width;
    imageHeight = height;
    keepViewAspect = keepAspect;
    return true;
}
