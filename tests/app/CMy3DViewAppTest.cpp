#include "app/CMy3DViewApp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

TEST(LightQuery, PreviewModeAnswersWithThePreviewLight) {
    CMy3DViewApp app;
    app.previewLightMode = true;
    app.previewLightPosition[0] = 1.5f;
    app.previewLightPosition[1] = -2.0f;
    app.previewLightPosition[2] = 30.0f;
    app.previewLightColour[0] = 0.25;
    app.previewLightColour[1] = 0.5;
    app.previewLightColour[2] = 1.0;
    const float point[3] = {100, 100, 100};
    float* positions = nullptr;
    float* colours1 = nullptr;
    float* colours2 = nullptr;
    std::uint8_t* reaches = nullptr;
    ASSERT_EQ(app.getLightsAtPoint(point, &positions, &colours1, &colours2, &reaches), 1);
    ASSERT_NE(positions, nullptr);
    ASSERT_NE(colours1, nullptr);
    ASSERT_NE(colours2, nullptr);
    ASSERT_NE(reaches, nullptr);
    EXPECT_FLOAT_EQ(positions[0], 1.5f);
    EXPECT_FLOAT_EQ(positions[1], -2.0f);
    EXPECT_FLOAT_EQ(positions[2], 30.0f);
    for (const float* colours : {colours1, colours2}) {
        EXPECT_FLOAT_EQ(colours[0], 0.25f);
        EXPECT_FLOAT_EQ(colours[1], 0.5f);
        EXPECT_FLOAT_EQ(colours[2], 1.0f);
    }
    EXPECT_EQ(reaches[0], 1);
    CMy3DViewApp::releaseLightData(positions, colours1, colours2, reaches);
}

TEST(LightQuery, WithoutALightSceneThereIsNoLight) {
    CMy3DViewApp app;
    const float point[3] = {0, 0, 0};
    float dummy = 0;
    std::uint8_t dummyByte = 0;
    float* positions = &dummy;
    float* colours1 = &dummy;
    float* colours2 = &dummy;
    std::uint8_t* reaches = &dummyByte;
    EXPECT_EQ(app.getLightsAtPoint(point, &positions, &colours1, &colours2, &reaches), 0);
    EXPECT_EQ(positions, nullptr);
    EXPECT_EQ(colours1, nullptr);
    EXPECT_EQ(colours2, nullptr);
    EXPECT_EQ(reaches, nullptr);
    CMy3DViewApp::releaseLightData(positions, colours1, colours2, reaches);
}

TEST(FigureTypesExcept, GivesTheOtherCodesAscending) {
    const std::vector<int> rest = CMy3DViewApp::figureTypesExcept({20, 0, 17, 5});
    const std::vector<int> expected = {1,  2,  3,  4,  6,  7,  8,  9,  10, 11,
                                       12, 13, 14, 15, 16, 18, 19, 21, 22, 23};
    EXPECT_EQ(rest, expected);
    EXPECT_EQ(CMy3DViewApp::figureTypesExcept({}).size(), 24u);
    // Codes outside 0 … 23 take nothing away.
    EXPECT_EQ(CMy3DViewApp::figureTypesExcept({-1, 24, 99}).size(), 24u);
}

TEST(LastFolder, EndsInOneSlash) {
    CMy3DViewApp app;
    for (const std::string folder : {"/a/b", "/a/b/"}) {
        app.setLastFolder(folder);
        EXPECT_EQ(app.lastFolder, "/a/b/") << folder;
    }
}

TEST(ApplicationObject, IsTheProgramWideReferenceWhileItLives) {
    {
        CMy3DViewApp app;
        EXPECT_EQ(getApp(), &app);
        EXPECT_EQ(app.productMajorVersion, 2);
        EXPECT_EQ(app.productMinorVersion, 8);
    }
    EXPECT_EQ(getApp(), nullptr);
}

} // namespace
