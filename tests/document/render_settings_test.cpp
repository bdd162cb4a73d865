// The render and animation settings a document carries.

#include "document/QxAnimationSettings.h"
#include "document/QxRenderSettings.h"

#include <gtest/gtest.h>

TEST(RenderSettings, ResetRestoresDefaultsButKeepsCelestialPowerAndCamera) {
    QxRenderSettings settings;
    // The count varies with the machine, so only its lower bound is checked.
    EXPECT_GE(settings.threadCount, 1);
    settings.editLightStrength = 50;
    settings.toonRendering = true;
    settings.celestialLightPower = 0.25f;
    settings.cameraSource = 2;
    settings.cameraEyePosition = u"視点1";
    settings.setImageSize(100, 50, false);
    settings.resetToDefaults();
    EXPECT_EQ(settings.editLightStrength, 0.8);
    EXPECT_FALSE(settings.toonRendering);
    EXPECT_EQ(settings.imageWidth, 640);
    EXPECT_EQ(settings.imageHeight, 480);
    EXPECT_EQ(settings.celestialLightPower, 0.25f);
    EXPECT_EQ(settings.cameraSource, 2);
    EXPECT_EQ(settings.cameraEyePosition, u"視点1");
}

TEST(RenderSettings, CopiesOwnTheirBackgroundPluginBlocksAndResetDropsThem) {
    const std::uint8_t bytes[] = {1, 2, 3};
    QxRenderSettings settings;
    settings.backgroundPlugins.emplace_back();
    settings.backgroundPlugins.back().identifier = u"km.test.copied-background";
    settings.backgroundPlugins.back().setParameterBlock(bytes, 3);

    QxRenderSettings copy = settings;
    // Declared apart from the next line so that assignment is tested as well as copy construction.
    QxRenderSettings assigned;
    assigned = settings;
    // Changed after both copies were made: a block shared with the source would show 9 instead of
    // 1 below.
    settings.backgroundPlugins.front().data[0] = 9;
    for (const QxRenderSettings* s : {&copy, &assigned}) {
        ASSERT_EQ(s->backgroundPlugins.size(), 1u);
        EXPECT_EQ(s->backgroundPlugins.front().identifier, u"km.test.copied-background");
        ASSERT_EQ(s->backgroundPlugins.front().size, 3);
        EXPECT_NE(s->backgroundPlugins.front().data.get(),
                  settings.backgroundPlugins.front().data.get());
        EXPECT_EQ(s->backgroundPlugins.front().data[0], 1);
    }

    settings.resetToDefaults();
    EXPECT_TRUE(settings.backgroundPlugins.empty());
}

TEST(RenderSettings, ImageSizeIgnoresZeroAndUnchangedSizes) {
    QxRenderSettings settings;
    EXPECT_FALSE(settings.setImageSize(0, 100, false));
    // 640 × 480 is already the size, so the call changes nothing, and the false passed for the
    // aspect switch is not taken over either.
    EXPECT_FALSE(settings.setImageSize(640, 480, false));
    EXPECT_TRUE(settings.keepViewAspect);
    EXPECT_TRUE(settings.setImageSize(800, 600, false));
    EXPECT_EQ(settings.imageWidth, 800);
    EXPECT_FALSE(settings.keepViewAspect);
}

TEST(AnimationSettings, DefaultsAndFrames) {
    QxAnimationSettings animation;
    EXPECT_EQ(animation.frameCount, 100);
    // The value is 0.1f widened to double, about 0.1000000015, which is not equal to the double
    // 0.1.
    EXPECT_EQ(animation.frameInterval, static_cast<double>(0.1f));
    EXPECT_EQ(animation.cameraPath, nullptr);
    EXPECT_EQ(animation.frameOfPosition(0.0f), 1);
    EXPECT_EQ(animation.frameOfPosition(1.0f), 100);
    animation.setFrameCount(11);
    // Positions 0 to 1 cover frames 1 to 11, ten steps: 1 + 0.5 × 10 = 6.
    EXPECT_EQ(animation.frameOfPosition(0.5f), 6);
}

TEST(AnimationSettings, EveryFrameReadsBackUpToTheLongestAnimation) {
    QxAnimationSettings animation;
    // The rows of short animations stay: 0.5 of 100 frames is frame 50.
    animation.setFrameCount(100);
    // 1 + 0.5 × 99 is 50.5, which must give 50 and not round up to 51.
    EXPECT_EQ(animation.frameOfPosition(0.5f), 50);
    // Neighbouring positions of 1000000 frames are only about 0.000001 apart. A position that
    // comes out a little low would, with plain truncation, read back as the frame before.
    for (int count : {2, 3, 100, 4999, 5000, 65537, 1000000}) {
        animation.setFrameCount(count);
        int wrong = 0;
        for (int frame = 1; frame <= count; ++frame) {
            // Adds 1 for each frame that does not read back, so a count gives one result instead
            // of up to a million.
            wrong += animation.frameOfPosition(animation.positionOfFrame(frame)) != frame;
        }
        EXPECT_EQ(wrong, 0) << count;
    }
    // Ties the limit to the largest count tried above; if it is raised, the loop needs the new
    // count too.
    EXPECT_EQ(QxAnimationSettings::maximumFrameCount, 1000000);
}
