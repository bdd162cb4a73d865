// The visible extent of a camera: the window's size in parallel projection,
// and in perspective the window carried out to the gaze centre, so that a
// point half the extent beside the gaze centre lies on the viewport's edge.

#include "geometry/QxCamera.h"

#include <gtest/gtest.h>

namespace {

struct ViewExtentCase {
    bool perspective;
    int width;
    int height;
};

class CameraViewExtentTest : public ::testing::TestWithParam<ViewExtentCase> {};

TEST_P(CameraViewExtentTest, HalfTheExtentBesideTheGazeCentreReachesTheViewportEdges) {
    const ViewExtentCase c = GetParam();
    QxCamera camera;
    camera.perspective = c.perspective;
    camera.setViewportSize(c.width, c.height);
    camera.setViewRangeBySphere({3, -2, 1}, 7.5, true);
    camera.setViewportSize(c.width, c.height);

    double width = 0;
    double height = 0;
    getViewExtent(camera, width, height);
    EXPECT_NEAR(width / height, double(c.width) / c.height, 1e-9);

    // With all view angles 0 the screen's right is world +y and its top +z.
    double x = 0;
    double y = 0;
    camera.worldToScreen(Qx3DPoint(3, -2 + width / 2, 1), x, y);
    EXPECT_NEAR(x, c.width, 1e-6);
    camera.worldToScreen(Qx3DPoint(3, -2, 1 + height / 2), x, y);
    EXPECT_NEAR(y, 0.0, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Projections, CameraViewExtentTest,
                         ::testing::Values(ViewExtentCase{false, 400, 300},
                                           ViewExtentCase{true, 400, 300},
                                           ViewExtentCase{true, 300, 500}));

TEST(CameraViewExtentPlainTest, ParallelExtentIsTheWindowSize) {
    QxCamera camera;
    camera.setViewportSize(400, 300);
    double width = 0;
    double height = 0;
    getViewExtent(camera, width, height);
    EXPECT_DOUBLE_EQ(width, camera.right - camera.left);
    EXPECT_DOUBLE_EQ(height, camera.top - camera.bottom);
}

} // namespace
