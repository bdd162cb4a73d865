#include "animation/QxAnimationSetUpForm.h"
#include "document/QxAnimationSettings.h"
#include "tests/animation/playback_test_support.h"
#include "tests/interaction/scripted_view.h"

#include <gtest/gtest.h>

namespace {

// Gives the views one scripted 400 x 300 view whose camera shows whether applying a form reached
// it. The dialog runner is emptied for the test, so a test that needs a dialog installs its own.
class AnimationSetUpFormTest : public PlaybackDocumentFixture {
protected:
    AnimationSetUpFormTest() {
        views.interactionViews = {&setUpView};
        previousDialog = installAnimationSetUpDialog({});
    }
    ~AnimationSetUpFormTest() override { installAnimationSetUpDialog(previousDialog); }

    QxScriptedView setUpView{400, 300};
    QxAnimationSetUpDialogRunner previousDialog;
};

TEST_F(AnimationSetUpFormTest, FilledFromTheEditor) {
    playback->repeat = true;
    playback->outputKind = 1;
    playback->outputFileName = u"clip.avi";
    views.animation.frameInterval = 0.25;
    const QxAnimationSetUpForm form(*playback, views);
    EXPECT_EQ(form.frameCount, 100);
    EXPECT_EQ(form.frameInterval, 0.25);
    EXPECT_EQ(form.repeat, 1);
    EXPECT_EQ(form.saveMovie, 0);
    EXPECT_EQ(form.outputKind, 1);
    EXPECT_EQ(form.imageWidth, 32);
    EXPECT_EQ(form.imageHeight, 24);
    EXPECT_EQ(form.outputFileName, u"clip.avi");
    EXPECT_TRUE(form.cameraPaths.empty());
    EXPECT_FALSE(form.isCameraPathEnabled());
    EXPECT_EQ(form.viewpoint, 0);
}

TEST_F(AnimationSetUpFormTest, NoCameraPathMeansAFixedViewpoint) {
    QxAnimationSetUpForm form(*playback, views);
    // Asks for a camera path although the document has none. Applying must fall back to the fixed
    // viewpoint instead of storing mode 1 with a null path.
    form.viewpoint = 1;
    applyAnimationSetUp(form, *playback, views, host);
    EXPECT_EQ(views.animation.cameraPath, nullptr);
    EXPECT_EQ(views.animation.viewpointMode, 0);
}

TEST_F(AnimationSetUpFormTest, MovieFormFollowsTheFileName) {
    struct Row {
        const char* name;
        bool avi;
    };
    // An .avi extension in either case, or no extension, means a movie; the other extensions here
    // mean numbered pictures. Only the last part of the path counts, so the dot in my.dir is not
    // an extension.
    const Row rows[] = {{"movie", true},      {"clip.AVI", true},      {"clip.png", false},
                        {"my.dir/movie", true}, {"my.dir/clip.bmp", false}};
    for (const Row& row : rows) {
        QxAnimationSetUpForm form(*playback, views);
        form.saveMovie = 1;
        const std::string name = row.name;
        form.outputFileName = std::u16string(name.begin(), name.end());
        applyAnimationSetUp(form, *playback, views, host);
        EXPECT_TRUE(playback->saveMovie);
        EXPECT_EQ(playback->writeAvi, row.avi) << row.name;
        EXPECT_EQ(playback->outputFileName, form.outputFileName);
    }
    // Without a recording the form of the movie stays as it was.
    QxAnimationSetUpForm form(*playback, views);
    // The last row, clip.bmp, left writeAvi false. The name movie.avi would turn it on if a
    // recording were asked for, so it staying false shows that the name is ignored here.
    form.saveMovie = 0;
    form.outputFileName = u"movie.avi";
    applyAnimationSetUp(form, *playback, views, host);
    EXPECT_FALSE(playback->writeAvi);
}

TEST_F(AnimationSetUpFormTest, NewFrameCountKeepsTheDocumentsPosition) {
    document->setAnimationPositionValue(0.3f);
    // The frame is worked out from the document's 0.3 each time, not from the frame before. With 2
    // frames the host is at frame 1, whose own position is 0 and would give frame 1 of 7; from 0.3
    // the result is frame 2.
    for (int count : {11, 100, 2, 7}) {
        QxAnimationSetUpForm form(*playback, views);
        form.frameCount = count;
        applyAnimationSetUp(form, *playback, views, host);
        EXPECT_EQ(views.animation.frameCount, count);
        // For 11 frames, 0.3 * 10 + 1.0001 = 4.0001, cut to 4; for 100 it is 30.7, cut to 30. The
        // extra 0.0001 keeps a product that lands just under a whole number from being cut to the
        // frame before.
        EXPECT_EQ(host.frame, static_cast<int>(0.3f * (count - 1) + 1.0001)) << count;
    }
    QxAnimationSettings hundred;
    hundred.setFrameCount(100);
    EXPECT_EQ(hundred.frameOfPosition(1.0f), 100);
    EXPECT_EQ(hundred.frameOfPosition(0.0f), 1);
    // Frame 8 of 100 read back from its own position.
    EXPECT_EQ(hundred.frameOfPosition(static_cast<float>(7.0 / 99.0)), 8);
    EXPECT_TRUE(document->isModified());
}

TEST_F(AnimationSetUpFormTest, SaveMovieSwapsRepeatAndDetails) {
    QxAnimationSetUpForm form(*playback, views);
    EXPECT_TRUE(form.isRepeatEnabled());
    EXPECT_FALSE(form.isDetailsEnabled());
    form.saveMovie = 1;
    EXPECT_FALSE(form.isRepeatEnabled());
    EXPECT_TRUE(form.isDetailsEnabled());
    // 390 x 290, ten less than the view each way, must match, while 320 x 240 must not, although
    // its ratio equals 400:300. The rule is therefore not a plain comparison with the view's
    // ratio.
    EXPECT_TRUE(QxAnimationSetUpForm::ratioMatchesView(390, 290, 400, 300));
    EXPECT_FALSE(QxAnimationSetUpForm::ratioMatchesView(320, 240, 400, 300));
}

TEST_F(AnimationSetUpFormTest, VanishedPathPreselectsTheFirstOne) {
    QxCameraPathFigure* first = addPlaybackCameraPath({{0, 0, 0}, {1, 0, 0}}, u"first");
    QxCameraPathFigure* second = addPlaybackCameraPath({{0, 0, 0}, {0, 2, 0}}, u"second");
    views.animation.cameraPath = second;
    {
        const QxAnimationSetUpForm form(*playback, views);
        EXPECT_EQ(form.cameraPathNames, (std::vector<std::u16string>{u"first", u"second"}));
        EXPECT_EQ(form.cameraPathIndex, 1);
        EXPECT_EQ(form.viewpoint, 1);
    }
    // This figure is not added to the document, so the form cannot find it in its list. The form
    // then picks index 0 but keeps the viewpoint on the path, and applying replaces the stray
    // pointer with the first listed figure.
    QxCameraPathFigure stray(QxCameraPath({{9, 0, 0}}, {{9, 0, -1}}, {{9, 1, 0}}));
    views.animation.cameraPath = &stray;
    const QxAnimationSetUpForm form(*playback, views);
    EXPECT_EQ(form.cameraPathIndex, 0);
    EXPECT_EQ(form.viewpoint, 1);
    applyAnimationSetUp(form, *playback, views, host);
    EXPECT_EQ(views.animation.cameraPath, first);
    EXPECT_EQ(views.animation.viewpointMode, 1);
    EXPECT_TRUE(setUpView.camera().perspective);
}

TEST_F(AnimationSetUpFormTest, CommandStopsTheRunAndCancelChangesNothing) {
    bool shown = false;
    // Changes the form and then reports a cancel, so the count of 7 must be dropped with the form.
    installAnimationSetUpDialog([&](QxAnimationSetUpForm& form) {
        shown = true;
        form.frameCount = 7;
        return false;
    });
    views.animation.frameCount = 5;
    playback->OnRun();
    ASSERT_TRUE(playback->playing);
    // Cleared after the run has started, so the later check sees only what the command itself
    // does. The run is stopped even though the dialog is cancelled.
    document->setModified(false);
    runAnimationSetUp(*playback, views, host);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(playback->playing);
    EXPECT_EQ(views.animation.frameCount, 5);
    EXPECT_FALSE(document->isModified());
    EXPECT_FALSE(setUpView.camera().perspective);

    installAnimationSetUpDialog([](QxAnimationSetUpForm& form) {
        form.frameCount = 7;
        form.frameInterval = 0.2;
        return true;
    });
    runAnimationSetUp(*playback, views, host);
    EXPECT_EQ(views.animation.frameCount, 7);
    EXPECT_EQ(views.animation.frameInterval, 0.2);
    EXPECT_TRUE(document->isModified());
}

} // namespace
