// The rendering and animation managers of the extension interface in the
// started program: a 64 × 48 synchronous render of a sphere through the
// exports with its pixels, alpha and depth read back and saved as a PNG; ten
// frames set up and the scene moved to frame 5; a run with AVI output at a
// tenth of a second read back with ffprobe; a quit arriving during a run.

#include "animation/QxAnimationPlayback.h"
#include "api/QxApiContext.h"
#include "api/public/km_api.h"
#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/QxQtDocumentPrompts.h"
#include "app/dialogs/QxFullAnimationDlg.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxCameraPath.h"
#include "figures/basic/QxCameraPathFigure.h"
#include "figures/basic/QxLightFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/core/QxApplicationOptions.h"
#include "geometry/QxCamera.h"
#include "geometry/QxImageBuffer.h"
#include "materials/textures/QxImageFile.h"
#include "render/window/QxRenderWnd.h"
#include "tests/animation/movie_probe.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/menu_walk_support.h"
#include "tests/app/program_startup_fixture.h"
#include "tests/document/fake_view_manager.h"
#include "tests/document/wqz_test_support.h"
#include "view/Qx3DView.h"
#include "view/Qx3DViewManager.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSlider>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>
#include <string>
#include <vector>

namespace {

// Counts the quit requests posted to the application and keeps them from
// ending the test program.
class ManagersQuitCatcher final : public QObject {
public:
    // Returning true swallows the event, so the application does not act on it; other events pass
    // on. QCoreApplication::exit() ends loops directly without a Quit event, so what is counted
    // here is a quit posted as an event, not the exit() calls the tests make themselves.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit) {
            ++quits;
            return true;
        }
        return false;
    }
    int quits = 0;
};

// A render procedure whose first run posts a quit request to the
// application and then waits until the render is stopped (at most a minute).
std::function<void(QxRenderWnd&)> managersQuittingRender() {
    // std::function needs a copyable callable and std::atomic cannot be copied, so the flag sits
    // behind a shared pointer. Copies of the procedure then share one flag, and the quit is posted
    // once however often frames are rendered.
    auto posted = std::make_shared<std::atomic<bool>>(false);
    return [posted](QxRenderWnd& window) {
        // exchange() returns the old value: false for the first caller, which posts, and true for
        // later ones. The queued call runs exit() when the application's thread next handles
        // events, not inside the render procedure.
        if (!posted->exchange(true))
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [] { QCoreApplication::exit(0); },
                Qt::QueuedConnection);
        // Up to 60000 sleeps of 1 ms bound the wait, so a stop request that does not arrive makes
        // the test fail late instead of hanging.
        for (int waited = 0; waited < 60000 && !window.isStopRequested(); ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
}

class ExtensionManagersStartupTest : public ProgramStartupTest {
protected:
    // This body runs before the fixture's own members are destroyed, and `prompts` is one of them.
    // Handing the document the program's prompts again keeps it from pointing at a dead object
    // while the base class winds the program down.
    ~ExtensionManagersStartupTest() override {
        if (app.document != nullptr)
            app.document->setPrompts(app.prompts.get());
    }
    // InitInstance has to come first, since the document and the tool windows used below exist
    // only after it. An ASSERT that fails here leaves just this helper, which is why a caller that
    // must stop too wraps the call in ASSERT_NO_FATAL_FAILURE.
    void start() {
        ASSERT_TRUE(app.InitInstance({}));
        started = true;
        app.document->setPrompts(&prompts);
        editor = dynamic_cast<QxFullAnimationDlg*>(app.viewManager->toolWindows().animation);
        ASSERT_NE(editor, nullptr);
        ASSERT_NE(editor->playback(), nullptr);
    }

    // Started, the main view drawn, and a recording of frames 1 to 3 of
    // 64 × 48 at half a second a frame asked through the exports.
    void startThreeFrameRecording() {
        ASSERT_NO_FATAL_FAILURE(start());
        Qx3DView* main = app.viewManager->getMainView();
        ASSERT_NE(main, nullptr);
        endToEnd::captureView(*main, *app.document);
        // The frame count is set before the position, because a position beyond the last frame is
        // refused.
        ASSERT_TRUE(km_animationManager_setMaxAnimationPosition(3));
        // Half a second a frame means a movie of 1 / 0.5 = 2 frames a second.
        ASSERT_TRUE(km_animationManager_setTimeSpan(0.5));
        ASSERT_TRUE(km_animationManager_setImageSize(64, 48));
        ASSERT_TRUE(km_animationManager_setAnimationPosition(1));
        km_animationManager_setImageSave(1);
    }

    // Collects the program's messages in a list, so a refused run can be checked by its text and
    // no message box blocks the test.
    FakeDocumentPrompts prompts;
    // Null until start() has found the dialog among the view manager's tool windows; the fixture
    // does not delete it.
    QxFullAnimationDlg* editor = nullptr;
};

TEST_F(ExtensionManagersStartupTest, SynchronousRenderFillsPixelsAlphaAndDepthAndSavesThePng) {
    start();
    CMy3DViewDoc& document = *app.document;
    auto* sphere = new QxPointFigure(Qx3DPoint(0, 0, 0), document.getMaterialList().front());
    sphere->setRadius(2.0f);
    document.addFigure(sphere);
    document.addFigure(new QxLightFigure(Qx3DPoint(20, -30, 40), 0x00ffffffu, 1.0, kLightPoint));
    Qx3DView* main = app.viewManager->getMainView();
    ASSERT_NE(main, nullptr);
    // The view is fitted to radius 2.2 around a sphere of radius 2, which leaves a margin and
    // keeps the picture's corners on the background.
    main->changeCamera(
        [](QxCamera& camera) { camera.setViewRangeBySphere(Qx3DPoint(0, 0, 0), 2.2, true); });
    endToEnd::captureView(*main, document);

    ASSERT_TRUE(km_renderingManager_setImageSize(64, 48));
    // Alpha is asked for before the render whose alpha is read back below.
    km_renderingManager_setPreserveAlphaImage(1);
    km_renderingManager_setThreadCount(2);
    ASSERT_TRUE(km_renderingManager_render());
    EXPECT_TRUE(app.mainFrame->isEnabled()) << "enabled again after the render";
    QxRenderWnd* core = app.viewManager->renderWindow();
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->runningControllers(), 0) << "the render has ended when the export returns";

    // Three bytes a pixel make 64 × 48 × 3 = 9216 bytes, while alpha and depth hold one double for
    // each of the 3072 pixels. The element count goes with each pointer.
    std::vector<uint8_t> image(64 * 48 * 3);
    ASSERT_TRUE(km_renderingManager_getImage_n(image.data(), image.size()));
    std::vector<double> alpha(64 * 48), depth(64 * 48);
    ASSERT_TRUE(km_renderingManager_getAlphaImage_n(alpha.data(), alpha.size()));
    ASSERT_TRUE(km_renderingManager_getDepthImage_n(depth.data(), depth.size()));
    // The sphere fills the middle; the corner sees only background.
    // Where the sphere was hit the pixel is covered, has a depth and is lit;
    // the corner sees only the black background.
    std::size_t hit = 0;
    // Takes the pixel with the highest alpha, the first one on a tie, instead of a fixed place.
    // The checks then do not depend on exactly where the sphere's edge falls.
    for (std::size_t i = 1; i < alpha.size(); ++i)
        if (alpha[i] > alpha[hit])
            hit = i;
    EXPECT_GT(alpha[hit], 0.5);
    EXPECT_GT(depth[hit], 0.0);
    EXPECT_GT(image[hit * 3] + image[hit * 3 + 1] + image[hit * 3 + 2], 0) << "the lit sphere";
    EXPECT_EQ(alpha[0], 0.0);
    // A depth of -1 marks a pixel whose ray met nothing, so it cannot be mistaken for a distance.
    EXPECT_EQ(depth[0], -1.0);
    uint8_t r = 0, g = 0, b = 0;
    // The buffers run row by row, so an index splits into column and row: 1568 gives x = 1568 % 64
    // = 32 and y = 1568 / 64 = 24.
    ASSERT_TRUE(km_renderingManager_getPixel(static_cast<uint32_t>(hit % 64),
                                             static_cast<uint32_t>(hit / 64), &r, &g, &b));
    // The image buffer stores blue, green, red, while getPixel hands them out as red, green, blue.
    // Offset 0 is therefore compared with b and offset 2 with r.
    EXPECT_EQ(b, image[hit * 3]);
    EXPECT_EQ(g, image[hit * 3 + 1]);
    EXPECT_EQ(r, image[hit * 3 + 2]);

    const std::string png = folder.file("render.png");
    ASSERT_TRUE(km_renderingManager_saveImage(std::u16string(png.begin(), png.end()).c_str()));
    QxImageBuffer read;
    QxGrayImage readAlpha;
    readImageFile(png, read, readAlpha);
    ASSERT_EQ(read.width(), 64);
    ASSERT_EQ(read.height(), 48);
    // Differences are counted and checked once, so a wrong picture gives one failure and not
    // thousands.
    int differing = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            // Byte offset of the pixel's blue value; (1, 2) lies at (2 × 64 + 1) × 3 = 387.
            const std::size_t at = (static_cast<std::size_t>(y) * 64 + x) * 3;
            ASSERT_TRUE(read.getPixel(x, y, r, g, b));
            differing += b != image[at] || g != image[at + 1] || r != image[at + 2];
        }
    EXPECT_EQ(differing, 0) << "the PNG holds the image getImage gives";

    // A pixel set through the export shows after a redraw request.
    ASSERT_TRUE(km_renderingManager_setPixel(0, 0, 255, 0, 0));
    // The check reads the display image, not the buffer behind getImage, so it covers the step
    // from the changed pixel to what the window shows.
    km_renderingManager_redraw();
    ASSERT_TRUE(core->displayImage().getPixel(0, 0, r, g, b));
    EXPECT_EQ(r, 255);

    // Right after a render the image may be resized.
    ASSERT_TRUE(km_renderingManager_render());
    // No events are handled between the render and this call, so success means the render left
    // nothing running that would block a resize. It comes last because the buffers above are laid
    // out for 64 × 48.
    EXPECT_TRUE(km_renderingManager_setImageSize(32, 24));
}

TEST_F(ExtensionManagersStartupTest, TenFramesSetUpAndTheSceneMovedToFrameFive) {
    start();
    ASSERT_TRUE(km_animationManager_setMaxAnimationPosition(10));
    EXPECT_EQ(app.viewManager->animationSettings().frameCount, 10);
    auto* slider = editor->findChild<QSlider*>(QStringLiteral("1859"));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->maximum(), 10) << "the editor's slider follows at once";
    ASSERT_TRUE(km_animationManager_setAnimationPosition(5));
    // Frames count from 1 and the document's position runs from 0 to 1, so frame 5 of 10 is (5 -
    // 1) / (10 - 1) = 4/9.
    EXPECT_FLOAT_EQ(app.document->getAnimationPosition(), 4.0f / 9.0f);
    EXPECT_EQ(km_animationManager_getAnimationPosition(), 5u);
    auto* frameText = editor->findChild<QLabel*>(QStringLiteral("1850"));
    ASSERT_NE(frameText, nullptr);
    EXPECT_EQ(frameText->text(), QStringLiteral("5"));
    // One past the last frame is refused and not clamped to 10.
    EXPECT_FALSE(km_animationManager_setAnimationPosition(11));
}

TEST_F(ExtensionManagersStartupTest, TheCameraTypeTakesTheFirstPathWhichMovesTheMainCamera) {
    start();
    EXPECT_FALSE(km_animationManager_setCameraType(1)) << "no camera path yet";
    // The path is 10 long in x at height 20. The second list lies 1 below it and the third 1
    // beside it in y, so the camera looks straight down with y up.
    const std::vector<Qx3DPoint> vertices{{0, 0, 20}, {10, 0, 20}};
    auto* path = new QxCameraPathFigure(
        QxCameraPath(vertices, {Qx3DPoint(0, 0, 19), Qx3DPoint(10, 0, 19)},
                     {Qx3DPoint(0, 1, 20), Qx3DPoint(10, 1, 20)}));
    app.document->addFigure(path);
    ASSERT_TRUE(km_animationManager_setMaxAnimationPosition(3));
    ASSERT_TRUE(km_animationManager_setCameraType(1));
    EXPECT_EQ(km_animationManager_getCameraType(), 1);
    EXPECT_EQ(app.viewManager->animationSettings().cameraPath, path);
    Qx3DView* main = app.viewManager->getMainView();
    ASSERT_NE(main, nullptr);
    Qx3DPoint eye, direction, up;
    ASSERT_TRUE(km_animationManager_setAnimationPosition(1));
    main->camera().getEyePointAndDirection(eye, direction, up);
    EXPECT_NEAR(eye.x, 0.0, 1e-6);
    ASSERT_TRUE(km_animationManager_setAnimationPosition(2));
    main->camera().getEyePointAndDirection(eye, direction, up);
    // Frame 2 of 3 is position (2 - 1) / (3 - 1) = 0.5, which puts the eye at x = 5 on the path
    // from 0 to 10.
    EXPECT_NEAR(eye.x, 5.0, 1e-6) << "half way along the path";
    // Divided by its length because only the way the camera looks matters here, not how long the
    // vector is.
    EXPECT_NEAR(direction.z / direction.length(), -1.0, 1e-6);
}

TEST_F(ExtensionManagersStartupTest, ARunWithAviOutputPlaysAtATenthOfASecond) {
    ASSERT_NO_FATAL_FAILURE(startThreeFrameRecording());
    const std::string movie = folder.file("take.avi");
    ASSERT_TRUE(km_animationManager_setImageFileBaseName(
        std::u16string(movie.begin(), movie.end()).c_str()));
    // The editor's output settings: one AVI file of captured views.
    QxAnimationPlayback& playback = *editor->playback();
    // These are set on the playback object after the exports have set the rest, and before the run
    // reads them.
    playback.writeAvi = true;
    playback.outputKind = 0;

    int intervalWhileRunning = -1;
    // The run does not return until it is over, so the interval is sampled from inside it: the
    // zero timer fires once the run's own loop handles events. A value still at -1 would mean that
    // it did not fire.
    QTimer::singleShot(0, editor, [&] { intervalWhileRunning = editor->timer().interval(); });
    ASSERT_TRUE(km_animationManager_run());
    // A message means the run met a problem, and its text becomes the failure text.
    for (const std::u16string& message : prompts.messages)
        ADD_FAILURE() << QString::fromStdU16String(message).toStdString();
    EXPECT_TRUE(editor->isVisible()) << "the editor's pane is shown for the run";
    EXPECT_EQ(intervalWhileRunning, 100);
    EXPECT_FALSE(playback.playing);
    // Playing at 100 ms uses another span for the time of the run, so the caller's half second has
    // to be back afterwards.
    EXPECT_EQ(km_animationManager_getTimeSpan(), 0.5) << "the span restored";
    EXPECT_TRUE(app.mainFrame->isEnabled());

    // The file is read back by a separate program, so a movie that only this program could read
    // would not pass. The count taken is of frames actually decoded.
    const auto stream = movieProbeStream(movie);
    ASSERT_TRUE(stream.count("nb_read_frames")) << "no readable movie";
    EXPECT_EQ(stream.at("nb_read_frames"), "3");
    EXPECT_EQ(stream.at("width"), "64");
    EXPECT_EQ(stream.at("height"), "48");
    EXPECT_EQ(stream.at("r_frame_rate"), "2/1") << "the rate of the span set before the run";
}

// An extension may set any name, the empty one too: a recording with no name
// is refused with the program's message and writes nothing, not numbered
// frames into whatever folder the program runs in.
TEST_F(ExtensionManagersStartupTest, ARecordingAskedWithoutAFileNameIsRefusedAndWritesNothing) {
    ASSERT_NO_FATAL_FAILURE(startThreeFrameRecording());
    ASSERT_TRUE(km_animationManager_setImageFileBaseName(u""));
    QxAnimationPlayback& playback = *editor->playback();
    // Single images and not a movie, the case in which an empty base name could still yield file
    // names.
    playback.writeAvi = false;
    playback.outputKind = 0;

    const std::string current = folder.file("current");
    ASSERT_TRUE(std::filesystem::create_directory(current));
    {
        // The inner block ends the change of folder before the checks, so a failure below does not
        // leave the test program in a temporary folder.
        const endToEnd::ScopedCurrentFolder inside(current);
        EXPECT_FALSE(km_animationManager_run());
    }
    // Comparing the whole list also catches a second message or a repeat of the same one.
    EXPECT_EQ(prompts.messages, std::vector<std::u16string>{u"出力ファイル名を指定してください。"});
    EXPECT_TRUE(std::filesystem::is_empty(current)) << "a frame written into the current folder";
    EXPECT_FALSE(playback.playing);
    // The refusal has to leave the span, the frame and the enabled window as they were before the
    // run was asked for.
    EXPECT_EQ(km_animationManager_getTimeSpan(), 0.5);
    EXPECT_EQ(km_animationManager_getAnimationPosition(), 1u);
    EXPECT_TRUE(app.mainFrame->isEnabled());
    EXPECT_TRUE(app.mainFrame->commandsEnabled);
}

TEST_F(ExtensionManagersStartupTest, AQuitDuringARunEndsItAndIsPostedAgain) {
    start();
    ASSERT_TRUE(km_animationManager_setMaxAnimationPosition(10));
    // Ten frames at one second each last far longer than the 200 ms before the quit, so the quit
    // falls inside the run.
    ASSERT_TRUE(km_animationManager_setTimeSpan(1.0));
    ASSERT_TRUE(km_animationManager_setAnimationPosition(1));
    // Installed before the run, so that a quit posted again during or after it cannot reach the
    // application unseen.
    ManagersQuitCatcher catcher;
    QCoreApplication::instance()->installEventFilter(&catcher);
    bool wasPlaying = false;
    QTimer::singleShot(200, editor, [&] {
        wasPlaying = editor->playback()->playing;
        QCoreApplication::exit(0);
    });
    EXPECT_FALSE(km_animationManager_run());
    EXPECT_TRUE(wasPlaying) << "the quit came during the run";
    EXPECT_FALSE(editor->playback()->playing) << "the run ended with its loop";
    // No loop of the application is running here, so the posted quit is delivered by hand, and
    // only events of that type.
    QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::Quit);
    EXPECT_EQ(catcher.quits, 1) << "the request reaches the program's own loop again";
    // The filter goes before the short loop below and before `catcher` leaves scope.
    QCoreApplication::instance()->removeEventFilter(&catcher);
    // The quit ends every running loop until the application's own loop
    // has run: one short run of it leaves the following tests unaffected.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

TEST_F(ExtensionManagersStartupTest, AQuitDuringARenderedFrameOfARunEndsTheRunAsAQuit) {
    start();
    QxRenderWnd* core = app.viewManager->renderWindow();
    ASSERT_NE(core, nullptr);
    // The first frame's render asks the application to quit and lasts until
    // it is stopped (at most a minute).
    core->setRenderProcedure(managersQuittingRender());
    ASSERT_TRUE(km_animationManager_setMaxAnimationPosition(3));
    ASSERT_TRUE(km_animationManager_setImageSize(32, 24));
    ASSERT_TRUE(km_animationManager_setAnimationPosition(1));
    km_animationManager_setImageSave(1);
    const std::string frames = folder.file("frame.png");
    ASSERT_TRUE(km_animationManager_setImageFileBaseName(
        std::u16string(frames.begin(), frames.end()).c_str()));
    QxAnimationPlayback& playback = *editor->playback();
    playback.writeAvi = false;
    // Kind 1 renders each frame, where kind 0 captures the view; only a rendered frame calls the
    // procedure set above.
    playback.outputKind = 1;
    ManagersQuitCatcher catcher;
    QCoreApplication::instance()->installEventFilter(&catcher);
    EXPECT_FALSE(km_animationManager_run());
    EXPECT_FALSE(playback.playing);
    // The run may return while its render is still winding down. Events are handled until no
    // controller is left, so that the procedure is not replaced under a running render.
    EXPECT_TRUE(endToEnd::processEventsUntil([&] { return core->runningControllers() == 0; }));
    QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::Quit);
    EXPECT_EQ(catcher.quits, 1);
    QCoreApplication::instance()->removeEventFilter(&catcher);
    core->setRenderProcedure(nullptr);
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

TEST_F(ExtensionManagersStartupTest, AQuitDuringASynchronousRenderStopsItAndStaysPending) {
    start();
    QxRenderWnd* core = app.viewManager->renderWindow();
    ASSERT_NE(core, nullptr);
    ASSERT_TRUE(km_renderingManager_setImageSize(64, 48));
    // A render that asks the application to quit and lasts until it is
    // stopped (at most a minute).
    core->setRenderProcedure(managersQuittingRender());
    EXPECT_FALSE(km_renderingManager_render()) << "the quit stops the render";
    // No waiting here, unlike after an interrupted run: the synchronous render must have ended its
    // controllers by the time it returns.
    EXPECT_EQ(core->runningControllers(), 0);
    EXPECT_TRUE(app.mainFrame->isEnabled());
    // The quit is still pending: a loop started now leaves at once.
    QEventLoop probe;
    // While a quit is pending, exec() returns -1 without entering its loop. If none were pending,
    // the timer would end the loop after five seconds with 7, which tells the two cases apart.
    QTimer::singleShot(5000, &probe, [&probe] { probe.exit(7); });
    EXPECT_EQ(probe.exec(), -1);
    core->setRenderProcedure(nullptr);
    // The application's exec() clears the pending quit as it starts, and the zero timer ends it
    // again at once. Without this, event loops in later tests would leave immediately.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

TEST_F(ExtensionManagersStartupTest, AnExtensionCommandRendersSavesAndMovesTheFrame) {
    // The extension file and both environment variables are in place before start(), because the
    // extension menu checked below is already there once the program is up.
    endToEnd::installFile(std::string(KM_TEST_EXTENSION_DIR) + "/managers.so",
                          folder.file("data") + "/KalvenModeller/Plugins/");
    const std::string png = folder.file("from-extension.png");
    endToEnd::ScopedEnvironment pngPath("KM_TEST_MANAGERS_PNG", png);
    endToEnd::ScopedEnvironment log("KM_TEST_EXTENSION_LOG", folder.file("managers-log.txt"));
    start();
    CMy3DViewDoc& document = *app.document;
    auto* sphere = new QxPointFigure(Qx3DPoint(0, 0, 0), document.getMaterialList().front());
    sphere->setRadius(2.0f);
    document.addFigure(sphere);
    document.addFigure(new QxLightFigure(Qx3DPoint(20, -30, 40), 0x00ffffffu, 1.0, kLightPoint));
    Qx3DView* main = app.viewManager->getMainView();
    ASSERT_NE(main, nullptr);
    main->changeCamera(
        [](QxCamera& camera) { camera.setViewRangeBySphere(Qx3DPoint(0, 0, 0), 2.2, true); });
    endToEnd::captureView(*main, document);

    const QList<QAction*> tops = app.mainFrame->menuBar()->actions();
    ASSERT_FALSE(tops.isEmpty());
    ASSERT_EQ(tops.back()->text(), QStringLiteral("拡張(&X)"));
    // The extension menu is the last one in the bar, and its command is looked up by its id, below
    // 20000, before its text is compared.
    QAction* command = menuWalk::itemWithIdBelow(tops.back()->menu()->actions(), 20000);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->text(), QStringLiteral("描画とアニメーション"));
    command->trigger();

    const std::vector<std::string> lines = endToEnd::fileLines(folder.file("managers-log.txt"));
    const std::vector<std::string> expected{
        "managers size 1",  "managers render 1", "managers short 0", "managers image 1",
        "managers alpha 1", "managers depth 1"};
    // Six fixed lines plus five more make eleven, the last index read being 10. The assertion
    // keeps the indexing below within the log.
    ASSERT_GE(lines.size(), expected.size() + 5);
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines[i], expected[i]);
    // The number of covered pixels depends on the render, so this line is only checked for not
    // being zero.
    EXPECT_NE(lines[6], "managers covered 0") << "the sphere was rendered";
    EXPECT_EQ(lines[7], "managers saved 1");
    EXPECT_EQ(lines[8], "managers frames 1");
    EXPECT_EQ(lines[9], "managers moved 1");
    EXPECT_EQ(lines[10], "managers frame 5");
    // The log gives the extension's view and this gives the document's: frame 5 of 10 is position
    // 4/9.
    EXPECT_FLOAT_EQ(document.getAnimationPosition(), 4.0f / 9.0f);
    EXPECT_TRUE(app.mainFrame->isEnabled());

    QxImageBuffer read;
    QxGrayImage readAlpha;
    readImageFile(png, read, readAlpha);
    // The saved file is compared with the render window's own colour image, so both sides come
    // from the render the extension ran. The sizes are asserted first because the loops below take
    // theirs from this image.
    const QxImageBuffer& image = app.viewManager->renderWindow()->colorImage();
    ASSERT_EQ(read.width(), image.width());
    ASSERT_EQ(read.height(), image.height());
    int differing = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            uint8_t r1 = 0, g1 = 0, b1 = 0, r2 = 0, g2 = 0, b2 = 0;
            read.getPixel(x, y, r1, g1, b1);
            image.getPixel(x, y, r2, g2, b2);
            differing += r1 != r2 || g1 != g2 || b1 != b2;
        }
    EXPECT_EQ(differing, 0);
}

} // namespace
