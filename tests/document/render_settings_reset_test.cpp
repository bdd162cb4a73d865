// The render settings' reset: every option to the default the reset command
// promises, and the few it leaves alone.

#include "document/QxRenderSettings.h"
#include "tests/document/render_settings_values.h"

#include "geometry/QxParallelTeam.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Every option away from its default, the ones the settings file does not
// carry included.
void scramble(QxRenderSettings& s) {
    // The shared helper covers the options the settings file carries; the four below are set by
    // hand.
    setRenderSettingsOffDefaults(s);
    s.giShadowSimpleCalculation = true;
    s.giShadowDirectLight = false;
    // Differs from the starting value of 1, so the second test can tell a value left alone from
    // one that was reset.
    s.celestialLightPower = 0.25f;
    s.skyImageReflection = false;
}

TEST(RenderSettingsReset, EveryOptionTakesTheResetDefault) {
    QxRenderSettings s;
    // Without this step a reset that did nothing would still pass for options whose starting value
    // equals the reset default.
    scramble(s);
    s.resetToDefaults();

    // An option added to the settings is covered only once it has a line in this list and a value
    // away from its default in scramble.
    EXPECT_EQ(s.imageWidth, 640);
    EXPECT_EQ(s.imageHeight, 480);
    EXPECT_TRUE(s.editLight);
    EXPECT_EQ(s.editLightStrength, 0.8);
    EXPECT_EQ(s.softShadowAngle, 0.0f);
    EXPECT_EQ(s.softShadowPrecision, 3);
    EXPECT_EQ(s.ambientColor, 0xffffffu);
    EXPECT_EQ(s.ambientStrength, 0.3);
    EXPECT_EQ(s.areaLightPrecision, 3);
    EXPECT_EQ(s.backgroundColor, 0u);
    EXPECT_FALSE(s.interpolateImage);
    EXPECT_FALSE(s.fog);
    EXPECT_EQ(s.fogStrength, 0.4);
    EXPECT_TRUE(s.antialiasing);
    EXPECT_EQ(s.antialiasingPrecision, 2);
    EXPECT_EQ(s.antialiasingThreshold, 0.05);
    // Depends on the machine, so it is compared with the parallel layer's own answer instead of a
    // fixed number.
    EXPECT_EQ(s.threadCount, QxParallelTeam::largestSize()) << "the parallel layer's team";
    EXPECT_FALSE(s.depthOfField);
    EXPECT_EQ(s.depthOfFieldStrength, 0.2);
    EXPECT_EQ(s.depthOfFieldPrecision, 2);
    EXPECT_EQ(s.depthOfFieldThreshold, 0.05);
    EXPECT_EQ(s.maxRayLevel, 5);
    EXPECT_TRUE(s.faceDirOnRefraction);
    EXPECT_TRUE(s.reflectionBlur);
    EXPECT_EQ(s.reflectionBlurPrecision, 3);
    EXPECT_TRUE(s.transparencyBlur);
    EXPECT_EQ(s.transparencyBlurPrecision, 3);
    EXPECT_TRUE(s.shadowing);
    EXPECT_TRUE(s.transShadow);
    EXPECT_FALSE(s.quasiCaustics);
    EXPECT_EQ(s.quasiCausticsStrength, 0.5f);
    EXPECT_FALSE(s.preserveAlphaImage);
    EXPECT_FALSE(s.nurbsSurfaceDirectRendering);
    EXPECT_TRUE(s.sDivSurfaceAutoDivision);
    EXPECT_EQ(s.sDivSurfaceAutoDivisionCount, 5);
    EXPECT_EQ(s.tMeshAutoDivisionCount, 5);
    EXPECT_FALSE(s.globalIllumination);
    EXPECT_EQ(s.irradianceThreshold, 5);
    EXPECT_FALSE(s.oneLevelDistribution);
    EXPECT_EQ(s.photonNumber, 500000);
    EXPECT_EQ(s.photonBundleNumber, 50);
    EXPECT_EQ(s.irradianceCacheSize, 40000);
    // This flag is reset, while giShadowDirectLight, set next to it in scramble, is left alone;
    // the next test checks that one.
    EXPECT_FALSE(s.giShadowSimpleCalculation);
    EXPECT_EQ(s.indirectLightPower, 1.0f);
    EXPECT_TRUE(s.celestialLight);
    EXPECT_EQ(s.celestialLightType, 0);
    EXPECT_FALSE(s.caustics);
    EXPECT_EQ(s.causticsPrecision, 1);
    EXPECT_FALSE(s.addAmbientLight);
    EXPECT_FALSE(s.toonRendering);
    // The comparisons are exact, so the literal's type matters: 0.025f and 0.025 are slightly
    // different numbers, and the suffix cannot be dropped freely.
    EXPECT_EQ(s.lightShadowBlur, 0.025f);
    EXPECT_EQ(s.outlineColor, 0u);
    EXPECT_EQ(s.outlineWidth, 2.0f);
    EXPECT_TRUE(s.lineByDepth);
    EXPECT_EQ(s.depthLineStartThreshold, 10.0f);
    EXPECT_EQ(s.depthLineMaxThreshold, 20.0f);
    EXPECT_FALSE(s.depthLineIndicate);
    EXPECT_EQ(s.depthLineColor, 0u);
    EXPECT_EQ(s.depthLineWidth, 2.0f);
    EXPECT_TRUE(s.lineByNormal);
    EXPECT_EQ(s.normalLineStartAngle, 60.0f);
    EXPECT_EQ(s.normalLineMaxAngle, 90.0f);
    EXPECT_FALSE(s.normalLineIndicate);
    EXPECT_EQ(s.normalLineColor, 0u);
    EXPECT_EQ(s.normalLineWidth, 2.0f);
    EXPECT_TRUE(s.skyImageReflection);
    EXPECT_TRUE(s.backgroundPlugins.empty());
}

TEST(RenderSettingsReset, LeavesSkyPowerAndSecondShadowFlagAloneAndClearsKeepAspect) {
    QxRenderSettings s;
    scramble(s);
    s.resetToDefaults();
    // Both values come from scramble and have to survive the reset.
    EXPECT_EQ(s.celestialLightPower, 0.25f);
    EXPECT_FALSE(s.giShadowDirectLight);
    EXPECT_FALSE(s.keepViewAspect);

    // The switch ends off even when the size was already 640 × 480.
    QxRenderSettings fresh;
    // A new object starts with the switch on, so here the reset default differs from the starting
    // value. setImageSize returns early for an unchanged size and leaves the switch as it was, so
    // a reset relying on that call alone would leave it on for a fresh object.
    ASSERT_TRUE(fresh.keepViewAspect);
    fresh.resetToDefaults();
    EXPECT_FALSE(fresh.keepViewAspect);
    // For a fresh object, left alone means the starting values stay: true here and 1 for the
    // power.
    EXPECT_TRUE(fresh.giShadowDirectLight);
    EXPECT_EQ(fresh.celestialLightPower, 1.0f);
}

} // namespace
