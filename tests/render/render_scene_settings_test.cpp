/*
 * Checks how copySettings turns the user's render settings into the values the tracer works with,
 * and what a scene holds when it is never called. The tests fill a QxRenderSettings, copy it into
 * a scene and compare the scene's public fields. No primitives are added and nothing is built, so
 * the results depend on the settings and on the second argument of copySettings alone. That
 * argument enters the fog density.
 */
#include "document/QxRenderSettings.h"
#include "render/engine/QxRenderScene.h"

#include <gtest/gtest.h>

namespace {

// Each colour byte is multiplied by the strength, cut to a whole number, capped at 255 and then
// divided by 255. Byte 0x80 at strength 1.5 gives 128 * 1.5 = 192, hence 192 / 255.
TEST(QxRenderSceneSettings, AmbientColourSaturatesAtFullStrength) {
    struct Case {
        std::uint32_t color;
        double strength;
        float red, green, blue;
    };
    const Case cases[] = {
        {0xffffff, 1.5, 1.0f, 1.0f, 1.0f}, // 382 saturates at 255
        {0xffffff, 2.0, 1.0f, 1.0f, 1.0f},
        {0xffffff, 0.3, 76 / 255.0f, 76 / 255.0f, 76 / 255.0f}, // 76.5 truncated
        {0x0080ff, 1.0, 1.0f, 128 / 255.0f, 0.0f},              // red in the low byte
        {0x0080ff, 1.5, 1.0f, 192 / 255.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strength);
        QxRenderSettings settings;
        settings.ambientColor = c.color;
        settings.ambientStrength = c.strength;
        QxRenderScene scene;
        scene.copySettings(settings, 10.0);
        EXPECT_FLOAT_EQ(scene.ambientColor[0], c.red);
        EXPECT_FLOAT_EQ(scene.ambientColor[1], c.green);
        EXPECT_FLOAT_EQ(scene.ambientColor[2], c.blue);
    }
}

TEST(QxRenderSceneSettings, ConstructorDefaultsServeScenesWithoutSettings) {
    const QxRenderScene scene;
    EXPECT_EQ(scene.maxRayLevel, 1);
    EXPECT_EQ(scene.areaLightPrecision, 2);
    EXPECT_FALSE(scene.transShadow);
    EXPECT_EQ(scene.photonCount, 400000);
    EXPECT_DOUBLE_EQ(scene.quasiCausticsStrength, 5.0);
    // The empty box is inside out, with the maximum far below the minimum, so that the first
    // primitive to extend it sets both.
    EXPECT_DOUBLE_EQ(scene.sceneBox[0], -9999999999.0);
    EXPECT_DOUBLE_EQ(scene.sceneBox[3], 9999999999.0);
    EXPECT_EQ(scene.getScreenGrid(), nullptr);
}

TEST(QxRenderSceneSettings, CopyTurnsSettingsIntoTheTracersForm) {
    QxRenderSettings s;
    s.backgroundColor = 0x00ff8000; // blue 255, green 128, red 0
    s.maxRayLevel = 7;
    s.transShadow = true;
    s.quasiCausticsStrength = 0.25f;
    s.fogStrength = 0.4;
    s.photonNumber = 30;
    s.photonBundleNumber = 50;
    s.irradianceThreshold = 5;
    s.causticsPrecision = 2;
    s.globalIllumination = true;
    s.oneLevelDistribution = false;
    QxRenderScene scene;
    scene.copySettings(s, 20.0);
    EXPECT_FLOAT_EQ(scene.backgroundColor[0], 0.0f);
    EXPECT_FLOAT_EQ(scene.backgroundColor[1], 128 / 255.0f);
    EXPECT_FLOAT_EQ(scene.backgroundColor[2], 1.0f);
    EXPECT_EQ(scene.maxRayLevel, 7);
    EXPECT_TRUE(scene.transShadow);
    EXPECT_DOUBLE_EQ(scene.quasiCausticsStrength, 2.5);
    // The strength 0.4 is taken as a tenth, 0.04, and spread over the length 20 passed above. The
    // small addend keeps the divisor from being zero for a length of 0.
    EXPECT_DOUBLE_EQ(scene.fogDensity, 0.04 / (20.0 + 5e-5));
    // The bundle of 50 stands although there are 30 photons in all, because the cap belongs to the
    // simple calculation.
    EXPECT_EQ(scene.photonsPerEstimate, 50);
    EXPECT_EQ(scene.causticPhotonsPerEstimate, 50);
    EXPECT_EQ(scene.gatheringDivisions, 16);
    EXPECT_DOUBLE_EQ(scene.irradianceAcceptanceWeight, 19.0);
    EXPECT_EQ(scene.causticMultiplier, 21);
    EXPECT_TRUE(scene.photonGlobalIllumination);
    EXPECT_FALSE(scene.oneLevelDistribution);
}

TEST(QxRenderSceneSettings, SimpleCalculationSwitches) {
    struct Case {
        bool simple, directLight;
        bool sceneSimple, sceneDirect;
        int perEstimate;
    };
    // 30 photons in all cap the tenfold bundle of the simple calculation.
    const Case cases[] = {{false, true, false, false, 50},
                          {true, false, true, false, 30},
                          {true, true, true, true, 30},
                          {false, false, false, false, 50}};
    // With the simple calculation the bundle of 50 becomes 500 and is cut to the 30 photons there
    // are. The direct light setting has an effect only together with it: the first case sets it
    // alone and the scene's switch stays off.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.simple << c.directLight);
        QxRenderSettings s;
        s.giShadowSimpleCalculation = c.simple;
        s.giShadowDirectLight = c.directLight;
        s.photonNumber = 30;
        s.photonBundleNumber = 50;
        QxRenderScene scene;
        scene.copySettings(s, 1.0);
        EXPECT_EQ(scene.simpleCalculation, c.sceneSimple);
        EXPECT_EQ(scene.directLightComputedNormally, c.sceneDirect);
        EXPECT_EQ(scene.photonsPerEstimate, c.perEstimate);
    }
}

TEST(QxRenderSceneSettings, OneLevelDistributionExcludesPhotonGlobalIllumination) {
    QxRenderSettings s;
    s.globalIllumination = true;
    s.oneLevelDistribution = true;
    QxRenderScene scene;
    scene.copySettings(s, 1.0);
    EXPECT_FALSE(scene.photonGlobalIllumination);
    EXPECT_TRUE(scene.oneLevelDistribution);
    // One level distribution is still set here, but it counts only while global illumination is
    // on. Copying into the same scene again also shows that the earlier true is overwritten.
    s.globalIllumination = false;
    scene.copySettings(s, 1.0);
    EXPECT_FALSE(scene.oneLevelDistribution);
}

} // namespace
