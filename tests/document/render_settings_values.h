#pragma once
// Render settings with every field away from its default, shared by the
// reset's test and the settings file's round trip.

#include "document/QxRenderSettings.h"

// Every field away from its default (the size through setImageSize), with
// values that survive their settings-file text form exactly (%f keeps six
// decimals; %.9g keeps every float).
inline void setRenderSettingsOffDefaults(QxRenderSettings& s) {
    s.setImageSize(1024, 768, true);
    s.editLight = false;
    s.editLightStrength = 2.5;
    s.softShadowAngle = 12.5f;
    s.softShadowPrecision = 7;
    s.ambientColor = 0x102030;
    s.ambientStrength = 0.75;
    s.areaLightPrecision = 9;
    s.backgroundColor = 0x0a0b0c;
    s.interpolateImage = true;
    s.fog = true;
    s.fogStrength = 0.125;
    s.antialiasing = false;
    s.antialiasingPrecision = 4;
    s.antialiasingThreshold = 0.25;
    s.threadCount = 3;
    s.depthOfField = true;
    s.depthOfFieldStrength = 0.5;
    s.depthOfFieldPrecision = 6;
    s.depthOfFieldThreshold = 0.375;
    s.maxRayLevel = 11;
    s.faceDirOnRefraction = false;
    s.reflectionBlur = false;
    s.reflectionBlurPrecision = 8;
    s.transparencyBlur = false;
    s.transparencyBlurPrecision = 9;
    s.shadowing = false;
    s.transShadow = false;
    s.quasiCaustics = true;
    s.quasiCausticsStrength = 0.75f;
    s.preserveAlphaImage = true;
    s.nurbsSurfaceDirectRendering = true;
    s.sDivSurfaceAutoDivision = false;
    s.sDivSurfaceAutoDivisionCount = 7;
    s.tMeshAutoDivisionCount = 8;
    s.globalIllumination = true;
    s.irradianceThreshold = 12;
    s.oneLevelDistribution = true;
    s.photonNumber = 123456;
    s.photonBundleNumber = 77;
    s.irradianceCacheSize = 12345;
    s.indirectLightPower = 1.7f;
    s.celestialLight = false;
    s.celestialLightType = 1;
    s.celestialLightPower = 0.6f;
    s.caustics = true;
    s.causticsPrecision = 6;
    s.addAmbientLight = true;
    s.toonRendering = true;
    s.lightShadowBlur = 0.3f;
    s.outlineColor = 0x405060;
    s.outlineWidth = 3.3f;
    s.lineByDepth = false;
    s.depthLineStartThreshold = 12.5f;
    s.depthLineMaxThreshold = 33.1f;
    s.depthLineIndicate = true;
    s.depthLineColor = 0x708090;
    s.depthLineWidth = 4.4f;
    s.lineByNormal = false;
    s.normalLineStartAngle = 45.5f;
    s.normalLineMaxAngle = 100.25f;
    s.normalLineIndicate = true;
    s.normalLineColor = 0xa0b0c0;
    s.normalLineWidth = 5.5f;
}
