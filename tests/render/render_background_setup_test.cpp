// The background set-up of a render: the image fitted into the viewport,
// the corner vectors and eye the background plug-ins see, the pixel angle
// published for them, and the sky-sphere fields taken from the document.

#include "document/CMy3DViewDoc.h"
#include "geometry/QxCamera.h"
#include "geometry/QxImageBuffer.h"
#include "render/engine/QxRenderBackgroundSetup.h"
#include "render/engine/QxRenderSceneContext.h"
#include "render/primitives/QxRenderBackground.h"
#include "tests/document/document_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The image is scaled by one factor until it touches the viewport on one axis, and the room left
// on the other axis is split evenly. With equal aspects, as for 320 x 240 in 640 x 480, no room is
// left.
TEST(FitImageIntoViewport, TheViewportsAspectFillsItAndOthersAreCentred) {
    const QxImageFit same = fitImageIntoViewport(640, 480, 320, 240);
    EXPECT_DOUBLE_EQ(same.x, 0.0);
    EXPECT_DOUBLE_EQ(same.y, 0.0);
    EXPECT_DOUBLE_EQ(same.width, 640.0);
    EXPECT_DOUBLE_EQ(same.height, 480.0);
    // The height limits the scale to 4.8, so the square becomes 480 wide and leaves (640 - 480) /
    // 2 = 80 on each side.
    const QxImageFit square = fitImageIntoViewport(640, 480, 100, 100);
    EXPECT_DOUBLE_EQ(square.x, 80.0);
    EXPECT_DOUBLE_EQ(square.y, 0.0);
    EXPECT_DOUBLE_EQ(square.width, 480.0);
    // Here the width limits: a scale of 2 gives 400 x 200, and (400 - 200) / 2 = 100 stays free
    // above and below.
    const QxImageFit wide = fitImageIntoViewport(400, 400, 200, 100);
    EXPECT_DOUBLE_EQ(wide.x, 0.0);
    EXPECT_DOUBLE_EQ(wide.y, 100.0);
}

class RenderBackgroundSetupTest : public DocumentFixture {};

TEST_F(RenderBackgroundSetupTest, AParallelCameraReportsTheFixedPixelAngle) {
    QxCamera camera;
    camera.setViewportSize(64, 48);
    camera.perspective = false;
    QxRenderBackground background;
    // A value far from the expected one, so that the last check proves the set-up wrote the shared
    // context and did not merely return the angle.
    renderSceneContext().pixelAngle = 0.5;
    const double angle = setUpRenderBackground(camera, 64, 48, document.get(), {}, background,
                                               {1, 1, 1}, {-1, -1, -1});
    EXPECT_DOUBLE_EQ(angle, 1e-5);
    EXPECT_DOUBLE_EQ(renderSceneContext().pixelAngle, 1e-5);
}

TEST_F(RenderBackgroundSetupTest, APerspectiveCameraReportsTheAngleOfOnePixel) {
    QxCamera camera;
    camera.setViewportSize(64, 48);
    camera.setViewRangeBySphere({0, 0, 0}, 1.0, true);
    ASSERT_TRUE(camera.setEyePointAndDirection({0, -5, 0}, {0, 5, 0}, {0, 0, 1}));
    QxRenderBackground background;
    const double angle = setUpRenderBackground(camera, 64, 48, document.get(), {}, background,
                                               {1, 1, 1}, {-1, -1, -1});
    // The starts of the lines through the viewport's corners span the image rectangle in space.
    // Its width over 64 is the width of one pixel, and that over the distance from the eye to the
    // rectangle's centre is the tangent of the angle.
    const Qx3DSegment left = camera.getScreenLine(0, 0);
    const Qx3DSegment right = camera.getScreenLine(64, 0);
    Qx3DPoint eye, direction, up;
    ASSERT_TRUE(camera.getEyePointAndDirection(eye, direction, up));
    const Qx3DPoint centre = (camera.getScreenLine(0, 0).getStart() + camera.getScreenLine(64, 0).getStart() +
                              camera.getScreenLine(0, 48).getStart() +
                              camera.getScreenLine(64, 48).getStart()) *
                             0.25;
    const double expected =
        std::atan((right.getStart() - left.getStart()).length() / 64.0 / (centre - eye).length());
    EXPECT_NEAR(angle, expected, 1e-12);
    // These bounds catch a degenerate camera, for which both the angle and the expected value
    // could be 0 and still agree.
    EXPECT_GT(angle, 0.0);
    EXPECT_LT(angle, 0.1);
}

TEST_F(RenderBackgroundSetupTest, SkyFieldsComeFromTheDocumentOnlyWhenItHasASkyImage) {
    QxCamera camera;
    camera.setViewportSize(64, 48);
    QxRenderBackground untouched;
    // Seeded so that a copy made without a sky image would show.
    untouched.skyStart = 0.75;
    untouched.showForPrimaryRays = false;
    setUpRenderBackground(camera, 64, 48, document.get(), {}, untouched, {1, 1, 1}, {-1, -1, -1});
    EXPECT_EQ(untouched.skyImage, nullptr);
    EXPECT_DOUBLE_EQ(untouched.skyStart, 0.75);
    EXPECT_FALSE(untouched.showForPrimaryRays);

    // The document owns the picture and the background only points at it, so the document has to
    // outlive the background's use.
    document->skySphereImage = std::make_unique<QxImageBuffer>(4, 2);
    document->skySphereStart = 0.25f;
    document->skySphereCount = 2.0f;
    document->skySphereShown = false;
    document->skySphereInterpolated = true;
    QxRenderBackground sky;
    // Starts switched off and must come back on: hiding the sphere in the document concerns
    // primary rays, while secondary rays still see it.
    sky.showForSecondaryRays = false;
    setUpRenderBackground(camera, 64, 48, document.get(), {}, sky, {1, 1, 1}, {-1, -1, -1});
    EXPECT_EQ(sky.skyImage, document->skySphereImage.get());
    EXPECT_DOUBLE_EQ(sky.skyStart, 0.25);
    EXPECT_DOUBLE_EQ(sky.skyCount, 2.0);
    EXPECT_FALSE(sky.showForPrimaryRays);
    EXPECT_TRUE(sky.showForSecondaryRays);
    EXPECT_TRUE(sky.interpolate);
}

} // namespace
