/*
 * Checks how a camera path is turned into a camera pose for a frame, and how that pose reaches the
 * views during playback. The first tests call the pose calculation directly, spacing frames evenly
 * by path length and blending the vectors between vertices. The later ones put a path in the
 * shared animation state, move the camera and read the result back from a scripted main view. The
 * calls recorded by the fixture's views show the order of locking, camera change and redraw, or
 * that nothing happened at all.
 */
#include "animation/QxAnimationCameraPath.h"
#include "geometry/QxCamera.h"
#include "tests/animation/playback_test_support.h"
#include "tests/interaction/scripted_view.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class AnimationCameraPathTest : public PlaybackDocumentFixture {
protected:
    // The views hold a plain pointer to the member below. Members are constructed before this body
    // runs, so the pointer refers to a finished view.
    AnimationCameraPathTest() { views.interactionViews = {&mainView}; }

    Qx3DPoint eyeOfMainView() const {
        Qx3DPoint eye, direction, up;
        // A fatal assertion cannot be used in a function that returns a value, so a failure here
        // is reported and the caller goes on with whatever the point holds.
        EXPECT_TRUE(mainView.camera().getEyePointAndDirection(eye, direction, up));
        return eye;
    }

    QxScriptedView mainView{400, 300};
};

TEST_F(AnimationCameraPathTest, EqualPathLengthsInEqualFrameSteps) {
    // The second and third lists are points, not vectors: direction and up are their differences
    // from the eye, so the first station looks along (0, 0, -1). The segments are 1 and 3 long,
    // and five frames make four steps of length 1 each.
    const QxCameraPath path({{0, 0, 0}, {1, 0, 0}, {1, 3, 0}},
                            {{0, 0, -1}, {1, 0, -2}, {1, 3, -3}},
                            {{0, 1, 0}, {1, 1, 0}, {1, 4, 0}});
    const double expected[5][2] = {{0, 0}, {1, 0}, {1, 1}, {1, 2}, {1, 3}};
    for (int frame = 1; frame <= 5; ++frame) {
        QxCameraPathPose pose;
        ASSERT_TRUE(cameraPathPoseAtFrame(path, frame, 5, pose));
        EXPECT_NEAR(pose.eye.x, expected[frame - 1][0], 1e-12) << frame;
        EXPECT_NEAR(pose.eye.y, expected[frame - 1][1], 1e-12) << frame;
        EXPECT_NEAR(pose.eye.z, 0.0, 1e-12) << frame;
    }
    // Frame 2 lies exactly on the second vertex: u = 1 of the segment ending
    // there, so its own direction; the vectors are blended, not normalised.
    QxCameraPathPose pose;
    ASSERT_TRUE(cameraPathPoseAtFrame(path, 2, 5, pose));
    EXPECT_NEAR(pose.direction.z, -2.0, 1e-12);
    // Frame 4 is at length 3, which is 2 into the segment of length 3, so z goes from -2 towards
    // -3 by 2/3.
    ASSERT_TRUE(cameraPathPoseAtFrame(path, 4, 5, pose)); // 2/3 along the second segment
    EXPECT_NEAR(pose.direction.z, -2.0 - 2.0 / 3.0, 1e-12);
    ASSERT_TRUE(cameraPathPoseAtFrame(path, 1, 5, pose));
    EXPECT_NEAR(pose.direction.z, -1.0, 1e-12);
    ASSERT_TRUE(cameraPathPoseAtFrame(path, 5, 5, pose));
    EXPECT_NEAR(pose.direction.z, -3.0, 1e-12);
}

TEST_F(AnimationCameraPathTest, CoincidentVerticesGiveTheFirstStation) {
    // The total length is zero, so a fraction of it would be 0 / 0. The pose must come from the
    // first station, whose direction is (0, 0, -1) and up (0, 1, 0); the other two stations differ
    // so that a wrong choice shows.
    const QxCameraPath path({{2, 2, 2}, {2, 2, 2}, {2, 2, 2}},
                            {{2, 2, 1}, {3, 2, 2}, {2, 3, 2}},
                            {{2, 3, 2}, {2, 2, 3}, {3, 2, 2}});
    for (int frame : {1, 3, 5}) {
        QxCameraPathPose pose;
        ASSERT_TRUE(cameraPathPoseAtFrame(path, frame, 5, pose));
        EXPECT_EQ(pose.eye.x, 2.0);
        EXPECT_FALSE(std::isnan(pose.direction.x));
        EXPECT_EQ(pose.direction.z, -1.0) << frame;
        EXPECT_EQ(pose.up.y, 1.0) << frame;
    }
    QxCameraPathPose pose;
    EXPECT_FALSE(cameraPathPoseAtFrame(QxCameraPath(), 1, 5, pose));
}

TEST_F(AnimationCameraPathTest, MainCameraFollowsThePathUnderTheLock) {
    views.animation.frameCount = 5;
    views.animation.cameraPath = addPlaybackCameraPath({{0, 0, 0}, {1, 0, 0}, {1, 3, 0}});
    views.animation.viewpointMode = 1;
    ASSERT_FALSE(mainView.camera().perspective);
    mainView.camera().perspectiveAngle = 0.5;
    moveCameraAlongPath(views, 3);
    EXPECT_TRUE(mainView.camera().perspective);
    // The 3D view turned perspective at its own angle.
    EXPECT_NEAR(mainView.camera().perspectiveAngle, 0.5, 1e-9);
    // Frame 3 of 5 is at length 2 of 4: 1 along the first segment and 1 up the second, hence (1,
    // 1, 0).
    const Qx3DPoint eye = eyeOfMainView();
    EXPECT_NEAR(eye.x, 1.0, 1e-6);
    EXPECT_NEAR(eye.y, 1.0, 1e-6);
    EXPECT_NEAR(eye.z, 0.0, 1e-6);
    // The depth is the one recorded when the angles were set, so the change was made with the
    // views locked once. The depth of 0 below shows that the lock was released again.
    EXPECT_EQ(views.depthAt("set3DViewAngles"), 1);
    EXPECT_TRUE(views.called("redrawAll"));
    EXPECT_EQ(views.lockDepth, 0);
}

TEST_F(AnimationCameraPathTest, OnlyTheThreeDViewTakesItsAngleWhenTurningPerspective) {
    views.animation.frameCount = 5;
    views.animation.cameraPath = addPlaybackCameraPath({{0, 0, 0}, {1, 0, 0}});
    // 2 rad is limited to 80 degrees in the 3D view; another view type keeps it.
    struct Row {
        int viewType;
        double angle;
    };
    for (const Row& row : {Row{6, 80.0 / 57.2957795130823}, Row{0, 2.0}}) {
        // The previous row left the camera in perspective, and the angle is treated specially on
        // the change to perspective, so each row starts from a new camera.
        mainView.camera() = QxCamera();
        mainView.camera().setViewportSize(400, 300);
        mainView.camera().perspectiveAngle = 2.0;
        mainView.viewType = row.viewType;
        moveCameraAlongPath(views, 1);
        EXPECT_TRUE(mainView.camera().perspective) << row.viewType;
        EXPECT_NEAR(mainView.camera().perspectiveAngle, row.angle, 1e-9) << row.viewType;
    }
}

TEST_F(AnimationCameraPathTest, NoPathOrAVanishedPathLeavesTheViewsAlone) {
    const QxCamera before = mainView.camera();
    moveCameraAlongPath(views, 2);
    EXPECT_TRUE(views.calls.empty());

    // A path deleted from the document (here: never in its list) is dropped.
    QxCameraPath shape({{5, 0, 0}, {6, 0, 0}}, {{5, 0, -1}, {6, 0, -1}}, {{5, 1, 0}, {6, 1, 0}});
    QxCameraPathFigure stray(shape);
    views.animation.cameraPath = &stray;
    views.animation.viewpointMode = 1;
    moveCameraAlongPath(views, 2);
    // Both the pointer and the mode must be reset; otherwise later frames would again try to
    // follow a path the document does not hold.
    EXPECT_EQ(views.animation.cameraPath, nullptr);
    EXPECT_EQ(views.animation.viewpointMode, 0);
    EXPECT_TRUE(views.calls.empty());
    EXPECT_EQ(mainView.camera().perspective, before.perspective);
    EXPECT_EQ(mainView.camera().viewAngle1, before.viewAngle1);
}

TEST_F(AnimationCameraPathTest, PlaybackMovesTheCameraWithEachFrame) {
    views.animation.frameCount = 5;
    views.animation.cameraPath = addPlaybackCameraPath({{0, 0, 0}, {1, 0, 0}, {1, 3, 0}});
    playback->goToFrame(4);
    const Qx3DPoint eye = eyeOfMainView();
    EXPECT_NEAR(eye.x, 1.0, 1e-6);
    EXPECT_NEAR(eye.y, 2.0, 1e-6);
    EXPECT_EQ(host.frame, 4);
    // The position is (4 - 1) / (5 - 1) = 0.75, which a float holds exactly. Moving the camera
    // during playback must leave the undo history at its starting size.
    EXPECT_EQ(document->getAnimationPosition(), 0.75f);
    EXPECT_EQ(historySize(), historyAtStart);
}

} // namespace
