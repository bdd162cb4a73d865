// Global illumination at a hit: the photon maps' estimates and the
// irradiance cache.

#include "render/engine/QxRenderScene.h"

void QxRenderScene::photonEstimate(const Qx3DPoint&, const Qx3DPoint&, double out[3]) const {
    out[0] = out[1] = out[2] = 0.0;
}

void QxRenderScene::addCausticEstimate(const Qx3DPoint&, const Qx3DPoint&, double[3]) const {}

void QxRenderScene::cachedIrradiance(const Qx3DPoint&, const Qx3DPoint&, double,
                                     double out[3]) const {
    out[0] = out[1] = out[2] = 0.0;
}
