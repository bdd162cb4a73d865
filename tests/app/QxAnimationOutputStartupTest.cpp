// Movie output in the running program: start-up installs the AVI writer, the
// animation settings window (477) and the command switch; a playback over
// the real view manager, set up through that window, records captures of
// the real main view into an AVI file that FFmpeg reads back upright.

#include "animation/QxAnimationPlayback.h"
#include "animation/QxAnimationSetUpForm.h"
#include "animation/QxAviMovieWriter.h"
#include "animation/QxMovieFrameRules.h"
#include "animation/QxMovieWriter.h"
#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/QxQtDocumentPrompts.h"
#include "app/controls/Qx3DViewInputEdit.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxAnimationSettings.h"
#include "document/QxUndoHistory.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/materials/QxMaterialUndoRecords.h"
#include "tests/animation/movie_probe.h"
#include "tests/app/dialog_test_support.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/program_startup_fixture.h"
#include "tests/document/fake_view_manager.h"
#include "tests/document/wqz_test_support.h"
#include "view/Qx3DView.h"
#include "view/Qx3DViewManager.h"
#include "view/QxAnimationPlaybackWindowHost.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

// The editor's part of playback, as the animation editor window gives it.
class StartupPlaybackEditor : public QxAnimationPlaybackWindowHost {
public:
    // The render window is looked up again at each call, not fixed here. Both references are kept,
    // so the view manager and the document must outlive this object.
    StartupPlaybackEditor(Qx3DViewManager& views, CMy3DViewDoc& doc)
        : QxAnimationPlaybackWindowHost(views.window(),
                                        [&views] { return views.toolWindows().render; }),
          document(doc) {}
    int currentFrame() const override { return frame; }
    void setCurrentFrame(int f) override { frame = f; }
    void setStartPosition(float position) override { start = position; }
    // Puts the document back at the stored start position, which is 0 until setStartPosition is
    // called. What setAnimationPosition returns is dropped at once and not put into the undo
    // history, whose count the recording test expects unchanged.
    void restoreAnimationPosition() override { document.setAnimationPosition(start, true).reset(); }
    // There are no editor controls in this test, so the display updates have nothing to do.
    void updateValueDisplay() override {}
    void refreshControls() override {}
    void repaintCurveWindow() override {}

    CMy3DViewDoc& document;
    int frame = 1;
    float start = 0.0f;
};

class AnimationOutputStartupTest : public ProgramStartupTest {
protected:
    // Derived members are destroyed before the base class, so prompts is gone before the fixture's
    // app. The document must therefore stop using it here, while both still exist.
    ~AnimationOutputStartupTest() override {
        if (app.document != nullptr)
            app.document->setPrompts(app.prompts.get());
    }
    FakeDocumentPrompts prompts;
};

TEST_F(AnimationOutputStartupTest, StartUpInstallsTheWriterAndTheSettingsWindow) {
    EXPECT_EQ(makeMovieWriter(), nullptr);
    ASSERT_TRUE(app.InitInstance({}));
    started = true;
    const std::unique_ptr<QxMovieWriter> writer = makeMovieWriter();
    // dynamic_cast of a null pointer gives null, so this one check covers both a missing writer
    // and one of another type.
    EXPECT_NE(dynamic_cast<QxAviMovieWriter*>(writer.get()), nullptr);
    // Installing a runner hands back the one it replaces. Installing an empty one is thus the way
    // to read the current runner, and it has to be put back before exit.
    const QxAnimationSetUpDialogRunner runner = installAnimationSetUpDialog({});
    EXPECT_TRUE(static_cast<bool>(runner));
    installAnimationSetUpDialog(runner);
    app.ExitInstance();
    EXPECT_EQ(makeMovieWriter(), nullptr);
    EXPECT_FALSE(static_cast<bool>(installAnimationSetUpDialog({})));
}

TEST_F(AnimationOutputStartupTest, SettingsWindowThenARecordingOfTheMainView) {
    ASSERT_TRUE(app.InitInstance({}));
    started = true;
    Qx3DViewManager& views = *app.viewManager;
    CMy3DViewDoc& document = *app.document;
    document.setPrompts(&prompts);
    Qx3DView* main = views.getMainView();
    ASSERT_NE(main, nullptr);
    endToEnd::captureView(*main, document);
    EXPECT_EQ(views.animationSettings().imageWidth, 320);
    EXPECT_EQ(views.animationSettings().imageHeight, 240);

    StartupPlaybackEditor editor(views, document);
    QxAnimationPlayback playback(views, editor, folder.path());
    // Playback takes the editor in its constructor, so the link back can only be set once both
    // exist.
    editor.setPlayback(&playback);
    const std::string movie = folder.file("take.avi");
    playback.outputFileName = std::u16string(movie.begin(), movie.end());
    // Counted before the settings window opens, so the comparison at the end covers the settings
    // change as well as the recording: the document becomes modified, but neither step may add a
    // history entry.
    const int historyBefore = document.undoHistory().count();

    dialogTest::whenShown([](QWidget* d) {
        dialogTest::child<Qx3DViewInputEdit>(d, "1862")->setText(QStringLiteral("4"));
        dialogTest::child<QCheckBox>(d, "1423")->click();
        dialogTest::child<QPushButton>(d, "1")->click();
    });
    runAnimationSetUp(playback, views, editor);
    EXPECT_EQ(views.animationSettings().frameCount, 4);
    EXPECT_TRUE(playback.saveMovie);
    EXPECT_TRUE(playback.writeAvi);
    EXPECT_TRUE(document.isModified());

    editor.frame = 1;
    playback.OnRun();
    // OnRun returns while playback is still under way; the frames are made later, from the
    // editor's timer, as events are processed.
    ASSERT_TRUE(playback.playing);
    EXPECT_FALSE(app.mainFrame->commandsEnabled);
    EXPECT_TRUE(editor.timer().isActive());
    // In milliseconds: 1000 / 100 = 10 frames a second, the rate expected of the finished file
    // below.
    EXPECT_EQ(editor.timer().interval(), 100);
    EXPECT_TRUE(endToEnd::processEventsUntil([&] { return !playback.playing; }));
    EXPECT_TRUE(prompts.messages.empty());
    for (const std::u16string& message : prompts.messages)
        ADD_FAILURE() << QString::fromStdU16String(message).toStdString();
    EXPECT_TRUE(app.mainFrame->commandsEnabled);
    EXPECT_FALSE(editor.timer().isActive());
    EXPECT_EQ(document.undoHistory().count(), historyBefore);

    const auto stream = movieProbeStream(movie);
    EXPECT_EQ(stream.at("nb_read_frames"), "4");
    EXPECT_EQ(stream.at("width"), "320");
    EXPECT_EQ(stream.at("height"), "240");
    EXPECT_EQ(stream.at("r_frame_rate"), "10/1");
    // Upright with its colours: the decoded first frame is the main view's
    // picture fitted to the movie size (rows there run bottom-up).
    const std::vector<std::string> frames = movieProbeDecode(movie, 320, 240);
    // frames[0] is read below, so a wrong count has to end the test here.
    ASSERT_EQ(frames.size(), 4u);
    QxImageBuffer expected;
    // The expected picture goes through the same fitting function as the program offers for movie
    // frames, so scaling should not count as a difference.
    ASSERT_TRUE(fitCaptureToFrame(views.captureMainView(), 320, 240, expected));
    int differing = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            std::uint8_t r = 0, g = 0, b = 0;
            expected.getPixel(x, y, r, g, b);
            // Three bytes a pixel, with the rows turned over: y = 0 is compared with the decoded
            // row 239, whose first byte is at 239 * 320 * 3 = 229440. The bytes are compared in
            // the order blue, green, red.
            const std::size_t at = (static_cast<std::size_t>(239 - y) * 320 + x) * 3;
            const auto& f = frames[0];
            // char may be signed, so a byte of 200 could read as -56 without the cast. A channel
            // may be off by up to 8, and a pixel counts once however many of its channels differ.
            differing += std::abs(static_cast<std::uint8_t>(f[at]) - b) > 8 ||
                         std::abs(static_cast<std::uint8_t>(f[at + 1]) - g) > 8 ||
                         std::abs(static_cast<std::uint8_t>(f[at + 2]) - r) > 8;
        }
    // 320 * 240 / 100 is 768, so at most 767 pixels, just under one in a hundred, may differ.
    EXPECT_LT(differing, 320 * 240 / 100);
}

} // namespace
