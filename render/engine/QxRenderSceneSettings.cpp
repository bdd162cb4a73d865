/*
 * Converts the render settings into the working fields of the scene, unpacking colours to 0..1 and
 * deriving the photon, fog and caustic values. Most settings are copied as they are; the derived
 * ones steer the photon passes, so copySettings must run before these are set up.
 */
#include "document/QxRenderSettings.h"
#include "render/engine/QxRenderScene.h"

#include <algorithm>
#include <cmath>

namespace {

// The lowest byte becomes the first channel: 0x00FF8040 gives 64, 128 and 255, each divided by
// 255.
void unpackColor(std::uint32_t packed, float out[3]) {
    for (int k = 0; k < 3; ++k) {
        out[k] = static_cast<float>(static_cast<double>((packed >> (8 * k)) & 0xffu) / 255.0);
    }
}

// A channel times the strength, truncated and saturated at 255, as 0..1.
void scaleAmbient(std::uint32_t packed, double strength, float out[3]) {
    for (int k = 0; k < 3; ++k) {
        const double scaled = static_cast<double>((packed >> (8 * k)) & 0xffu) * strength;
        // 200 at strength 1.5 is 300 and saturates to 255. A product that is not finite gives 0,
        // because clamping would let a NaN through.
        const double byte =
            std::isfinite(scaled) ? std::clamp(std::trunc(scaled), 0.0, 255.0) : 0.0;
        out[k] = static_cast<float>(byte / 255.0);
    }
}

} // namespace

void QxRenderScene::copySettings(const QxRenderSettings& s, double sceneExtent) {
    unpackColor(s.backgroundColor, backgroundColor);
    scaleAmbient(s.ambientColor, s.ambientStrength, ambientColor);
    maxRayLevel = s.maxRayLevel;
    areaLightPrecision = s.areaLightPrecision;
    shadowing = s.shadowing;
    transShadow = s.transShadow;
    faceDirOnRefraction = s.faceDirOnRefraction;
    quasiCaustics = s.quasiCaustics;
    quasiCausticsStrength = static_cast<double>(s.quasiCausticsStrength) * 10.0;
    fog = s.fog;
    // The small addend prevents a division by zero for a scene without extent.
    fogDensity = s.fogStrength * 0.1 / (sceneExtent + 5e-5);
    reflectionBlur = s.reflectionBlur;
    reflectionBlurPrecision = s.reflectionBlurPrecision;
    transparencyBlur = s.transparencyBlur;
    transparencyBlurPrecision = s.transparencyBlurPrecision;
    photonCount = s.photonNumber;
    irradianceCacheSize = s.irradianceCacheSize;
    simpleCalculation = s.giShadowSimpleCalculation;
    directLightComputedNormally = s.giShadowSimpleCalculation && s.giShadowDirectLight;
    photonsPerEstimate = s.photonBundleNumber;
    if (simpleCalculation) {
        // Reads photonCount, which must already be assigned above.
        photonsPerEstimate = std::min(s.photonBundleNumber * 10, photonCount);
    }
    causticPhotonsPerEstimate = s.photonBundleNumber;
    gatheringDivisions = s.irradianceThreshold + 11;
    // At most one of the two modes is on, and neither without global illumination.
    photonGlobalIllumination = s.globalIllumination && !s.oneLevelDistribution;
    oneLevelDistribution = s.globalIllumination && s.oneLevelDistribution;
    caustics = s.caustics;
    addAmbientLight = s.addAmbientLight;
    indirectPower = s.indirectLightPower;
    irradianceAcceptanceWeight = 3.0 * s.irradianceThreshold + 4.0;
    // Precision 0 gives 1, meaning no extra caustic photons; precision 1 gives 11, ten further
    // rounds.
    causticMultiplier = s.causticsPrecision * 10 + 1;
    celestialLight = s.celestialLight;
    celestialLightType = s.celestialLightType;
    celestialLightPower = s.celestialLightPower;
}
