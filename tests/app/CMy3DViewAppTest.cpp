/*
 * Builds the application object on the stack and checks what it answers without a started main
 * window. The light query depends on a preview mode set through a free function, outside the
 * object, so a test that turns it on must turn it off again. Arrays the query hands out go back
 * through releaseLightData.
 */
#include "app/CMy3DViewApp.h"
#include "materials/plugins/QxPluginHostState.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The application's light query forwards to the plug-in host's.
TEST(LightQuery, PreviewModeAnswersWithThePreviewLight) {
    CMy3DViewApp app;
    setPreviewLightMode(true);
    const float point[3] = {100, 100, 100};
    float* colours = nullptr;
    float* vectors = nullptr;
    float* directions = nullptr;
    char* parallel = nullptr;
    ASSERT_EQ(app.getLightsAtPoint(point, &colours, &vectors, &directions, &parallel), 1);
    // Switched off before the pointer checks: a failing ASSERT leaves the test at once, and the
    // next test expects no light.
    setPreviewLightMode(false);
    ASSERT_NE(colours, nullptr);
    ASSERT_NE(vectors, nullptr);
    ASSERT_NE(directions, nullptr);
    ASSERT_NE(parallel, nullptr);
    for (int c = 0; c < 3; ++c) {
        EXPECT_FLOAT_EQ(colours[c], 0.7f);
    }
    // Both arrays hold the same unit vector, halfway between x and z: 0.7071068 squared, taken
    // twice, gives 1.
    for (const float* v : {vectors, directions}) {
        EXPECT_NEAR(v[0], 0.7071068f, 1e-7f);
        EXPECT_EQ(v[1], 0.0f);
        EXPECT_NEAR(v[2], 0.7071068f, 1e-7f);
    }
    EXPECT_EQ(parallel[0], 1);
    CMy3DViewApp::releaseLightData(colours, vectors, directions, parallel);
}

TEST(LightQuery, WithoutALightSceneThereIsNoLight) {
    CMy3DViewApp app;
    const float point[3] = {0, 0, 0};
    float dummy = 0;
    char dummyByte = 0;
    // The outputs start non-null, so finding nullptr afterwards proves that the query cleared
    // them.
    float* colours = &dummy;
    float* vectors = &dummy;
    float* directions = &dummy;
    char* parallel = &dummyByte;
    EXPECT_EQ(app.getLightsAtPoint(point, &colours, &vectors, &directions, &parallel), 0);
    EXPECT_EQ(colours, nullptr);
    EXPECT_EQ(vectors, nullptr);
    EXPECT_EQ(directions, nullptr);
    EXPECT_EQ(parallel, nullptr);
    // Releasing four null pointers has to be harmless, so callers need not test the count first.
    CMy3DViewApp::releaseLightData(colours, vectors, directions, parallel);
}

TEST(FigureTypesExcept, GivesTheOtherCodesAscending) {
    // The argument is unsorted on purpose; 24 codes less these 4 leave 20.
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
    // The block above has ended, so the destructor has already withdrawn the reference.
    EXPECT_EQ(getApp(), nullptr);
}

} // namespace
