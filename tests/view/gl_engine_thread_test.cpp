// The drawing thread: requests, locking, stopping, intermediate pictures,
// resizing and the end of the context.
#include "tests/view/gl_engine_test_drawers.h"

#include "geometry/QxCamera.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace {

// Side of the square view in pixels. Parts light only its left 64 columns, because countLitPixels
// looks no further, so 64 parts fill one row.
constexpr int glEngineThreadViewSize = 128;

// Gives a test a fresh engine with a single pass, so that an ordinary frame calls a drawer once
// per part and call counts can be compared. Tests that need the engine before initialise build
// their own.
class GLEngineThreadTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<TestEngine>();
        ASSERT_TRUE(engine->initialise(true, -1));
        engine->resize(glEngineThreadViewSize, glEngineThreadViewSize);
        engine->setSinglePass(true);
    }

    std::unique_ptr<TestEngine> engine;
};

void pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The view manager's step after adding: parts numbered within their drawer.
void numberParts(QxGLViewEngine& engine) {
    // Entries of one drawer must be adjacent, because the numbering restarts whenever the drawer
    // index changes: drawers 0, 0, 0, 1, 1 get parts 0, 1, 2, 0, 1. The list is changed in a local
    // copy and handed back whole.
    std::vector<std::pair<std::int32_t, std::int32_t>> parts = engine.getFigureParts();
    std::int32_t previous = -1;
    std::int32_t next = 0;
    for (auto& [drawer, part] : parts) {
        next = drawer == previous ? next + 1 : 0;
        previous = drawer;
        part = next;
    }
    engine.setFigureParts(parts);
}

// Each part lights its own pixel in the left half, top rows first, so the
// picture shows how far a frame got.
void lightPartPixel(RecordingDrawer& drawer) {
    // Part 0 lights window pixel (0, 127), part 63 (63, 127) and part 64 (0, 126). Window rows
    // count from the bottom and picture rows from the top, so part 0 appears at picture pixel (0,
    // 0). Distinct part numbers give distinct pixels, which lets countLitPixels count the parts
    // drawn.
    drawer.action = [](int part, QxGLEngine&) {
        drawWindowPixel(part % (glEngineThreadViewSize / 2),
                        glEngineThreadViewSize - 1 - part / (glEngineThreadViewSize / 2),
                        glEngineThreadViewSize, glEngineThreadViewSize, 1.0f, 1.0f, 1.0f);
    };
}

// One figure with equal parts and the event order expected of its frame. The loads reported by
// drawPart add up; when the sum reaches atOnce, a present follows and the excess is kept. One more
// present ends the frame.
struct IntermediateCase {
    int parts;
    int load;
    int atOnce;
    std::string sequence; // P = a part, O = a present (overlay drawn)
};

std::string caseName(const IntermediateCase& c) {
    return "Parts" + std::to_string(c.parts) + "Load" + std::to_string(c.load) + "AtOnce" +
           std::to_string(c.atOnce);
}

void PrintTo(const IntermediateCase& c, std::ostream* os) {
    *os << caseName(c);
}

class GLEngineIntermediateTest : public GLEngineThreadTest,
                                 public ::testing::WithParamInterface<IntermediateCase> {};

TEST_P(GLEngineIntermediateTest, PresentsEveryDrawingNumberAtOnceUnits) {
    const IntermediateCase& c = GetParam();
    std::string log;
    std::mutex logMutex;
    RecordingDrawer figure(c.parts, c.load);
    figure.action = [&](int, QxGLEngine&) {
        std::lock_guard lock(logMutex);
        log += 'P';
    };
    // One part, so that drawing the overlay once adds exactly one O, whether the engine calls draw
    // or drawPart.
    RecordingDrawer overlay(1);
    overlay.action = [&](int, QxGLEngine&) {
        std::lock_guard lock(logMutex);
        log += 'O';
    };
    engine->addFigureDrawers({&figure});
    engine->addOverlayDrawer(&overlay);
    engine->setDrawingNumberAtOnce(c.atOnce);
    ASSERT_TRUE(engine->drawOneFrame());
    std::lock_guard lock(logMutex);
    EXPECT_EQ(log, c.sequence);
}

// The second case in full: 900 leaves 200 after the third part, 800 leaves 100 after the fifth,
// 700 leaves 0 after the seventh. The final present follows directly on that last one, hence the
// two O at the end; the first case ends the same way.
INSTANTIATE_TEST_SUITE_P(Units, GLEngineIntermediateTest,
                         ::testing::Values(
                             // 350-unit parts with 700 at once: a picture after every second part,
                             // then the final one.
                             IntermediateCase{6, 350, 700, "PPOPPOPPOO"},
                             // The remainder carries over: 300, 600, 900 -> 200, ...
                             IntermediateCase{7, 300, 700,
                                              "PPPOPPOPPO"
                                              "O"},
                             // Small parts never reach the threshold: only the final picture.
                             IntermediateCase{5, 1, 700, "PPPPPO"}),
                         [](const auto& info) { return caseName(info.param); });

TEST_F(GLEngineThreadTest, StopDrawingEndsTheFrameAtTheNextIntermediatePoint) {
    constexpr int parts = 400;
    RecordingDrawer figure(parts, 350);
    lightPartPixel(figure);
    // A copy of the pixel action, called by the slowed version below. With 2 ms of sleep per part
    // a whole frame takes at least 800 ms, so the stop comes well before its end.
    const auto slow = figure.action;
    figure.action = [&](int part, QxGLEngine& e) {
        slow(part, e);
        pause(2);
    };
    engine->addFigureDrawers({&figure});
    // The pixel is computed from the part number, so the parts need the distinct numbers 0 to 399;
    // two equal numbers would light the same pixel.
    numberParts(*engine);
    engine->setDrawingNumberAtOnce(700);
    engine->requestRedraw();
    // partsDrawn rises after a part's action has run, so at least 20 pixels are lit when this loop
    // ends.
    while (figure.partsDrawn.load() < 20) {
        pause(1);
    }
    const int atStop = figure.partsDrawn.load();
    engine->stopDrawing();
    const int drawn = figure.partsDrawn.load();
    // Presents come after every second part; the abort is seen there.
    EXPECT_LE(drawn, atStop + 2);
    EXPECT_LT(drawn, parts);
    EXPECT_TRUE(engine->isFrameAborted());
    EXPECT_TRUE(engine->isFrameFinished());
    EXPECT_TRUE(engine->isIdle());
    // The picture shows the frame as far as it got.
    EXPECT_EQ(countLitPixels(engine->getPicture()), drawn);

    // A new request draws the whole frame.
    figure.action = slow;
    ASSERT_TRUE(engine->drawOneFrame());
    EXPECT_FALSE(engine->isFrameAborted());
    EXPECT_EQ(countLitPixels(engine->getPicture()), parts);
}

TEST_F(GLEngineThreadTest, RequestsWhileLockedAreIgnored) {
    RecordingDrawer figure(1);
    engine->addFigureDrawers({&figure});
    ASSERT_TRUE(engine->drawOneFrame());
    const long frames = engine->getFrameCount();
    figure.takeCalls();

    engine->lockDrawing();
    engine->requestRedraw();
    // Nothing signals that a request was ignored. The test can only give the thread time to draw
    // and then see that the frame count has not moved.
    pause(150);
    EXPECT_EQ(engine->getFrameCount(), frames);
    engine->unlockDrawing();
    // The request made while locked is not remembered.
    pause(150);
    EXPECT_EQ(engine->getFrameCount(), frames);
    EXPECT_TRUE(figure.takeCalls().empty());
    ASSERT_TRUE(engine->drawOneFrame());
    EXPECT_EQ(figure.takeCalls().size(), 1u);
}

TEST_F(GLEngineThreadTest, NestedLocksReleaseOnlyAtTheOutermostUnlock) {
    RecordingDrawer figure(1);
    engine->addFigureDrawers({&figure});
    engine->lockDrawing();
    engine->lockDrawing();
    EXPECT_EQ(engine->getLockCount(), 2);
    engine->unlockDrawing();
    EXPECT_EQ(engine->getLockCount(), 1);
    const long frames = engine->getFrameCount();
    engine->requestRedraw();
    pause(150);
    EXPECT_EQ(engine->getFrameCount(), frames);
    engine->unlockDrawing();
    EXPECT_EQ(engine->getLockCount(), 0);
    // Extra unlocks never take the count below 0.
    engine->unlockDrawing();
    EXPECT_EQ(engine->getLockCount(), 0);
    ASSERT_TRUE(engine->drawOneFrame());
    EXPECT_EQ(engine->getFrameCount(), frames + 1);
}

// Covers the gap between accepting a request and starting to draw. The hook holds the drawing
// thread there until the lock count rises, so lockDrawing has to raise the count before it waits,
// and the thread has to notice it and give up the frame.
TEST_F(GLEngineThreadTest, AThreadWokenJustBeforeTheLockSkipsTheFrame) {
    RecordingDrawer figure(1);
    engine->addFigureDrawers({&figure});
    figure.takeCalls();
    const long frames = engine->getFrameCount();
    // Hold the thread after it accepted the request until the lock is asked for.
    engine->setFrameStartHook([this] {
        for (int i = 0; i < 5000 && engine->getLockCount() == 0; ++i) {
            pause(1);
        }
    });
    engine->requestRedraw();
    engine->lockDrawing();
    EXPECT_TRUE(engine->isFrameFinished());
    EXPECT_TRUE(engine->isIdle());
    EXPECT_EQ(engine->getFrameCount(), frames);
    EXPECT_TRUE(figure.takeCalls().empty());
    engine->unlockDrawing();
    // The lock count is 0 again, so on the next frame the hook would poll through all of its 5000
    // rounds; it is removed first.
    engine->setFrameStartHook({});
    ASSERT_TRUE(engine->drawOneFrame());
}

TEST_F(GLEngineThreadTest, RequestsDuringAFrameAreDroppedUnlessTheFrameIsStopped) {
    // The 50 parts sleep 2 ms or more each, so the frame lasts at least 100 ms and a request made
    // after five parts falls inside it. The later pause of 200 ms leaves room for a second frame,
    // had that request been remembered.
    RecordingDrawer figure(50, 1);
    figure.action = [](int, QxGLEngine&) { pause(2); };
    engine->addFigureDrawers({&figure});
    const long frames = engine->getFrameCount();
    engine->requestRedraw();
    while (figure.partsDrawn.load() < 5) {
        pause(1);
    }
    engine->requestRedraw();
    ASSERT_TRUE(engine->waitForFrames(frames + 1));
    pause(200);
    EXPECT_EQ(engine->getFrameCount(), frames + 1);
}

TEST_F(GLEngineThreadTest, ResizeIgnoresAZeroSideAndKeepsBuffersOfTheSameSize) {
    RecordingDrawer first(1);
    first.action = [](int, QxGLEngine&) {
        drawWindowPixel(1, 1, glEngineThreadViewSize, glEngineThreadViewSize, 1.0f, 0.0f, 0.0f);
    };
    engine->addFigureDrawers({&first});
    ASSERT_TRUE(engine->drawOneFrame());

    engine->resize(0, 40);
    engine->resize(40, 0);
    EXPECT_EQ(engine->getFramebufferWidth(), glEngineThreadViewSize);
    EXPECT_EQ(engine->getCamera()->viewportWidth, glEngineThreadViewSize);
    engine->resize(glEngineThreadViewSize, glEngineThreadViewSize);

    // A partial redraw draws over the back buffer: the first frame's pixel
    // survives only if the buffers were kept.
    RecordingDrawer second(1);
    second.action = [](int, QxGLEngine&) {
        drawWindowPixel(5, 5, glEngineThreadViewSize, glEngineThreadViewSize, 0.0f, 1.0f, 0.0f);
    };
    const long frames = engine->getFrameCount();
    engine->redrawFigures({&second});
    ASSERT_TRUE(engine->waitForFrames(frames + 1));
    const QImage picture = engine->getPicture();
    // Red comes from the first frame and green from the partial redraw. New or cleared buffers
    // would leave only the green pixel and a count of 1.
    EXPECT_EQ(countLitPixels(picture), 2);
    EXPECT_GT(qRed(picture.pixel(1, glEngineThreadViewSize - 2)), 200);
    EXPECT_GT(qGreen(picture.pixel(5, glEngineThreadViewSize - 6)), 200);

    engine->resize(80, 30);
    EXPECT_EQ(engine->getFramebufferWidth(), 80);
    EXPECT_EQ(engine->getFramebufferHeight(), 30);
    ASSERT_TRUE(engine->drawOneFrame());
    EXPECT_EQ(engine->getPicture().size(), QSize(80, 30));
}

TEST_F(GLEngineThreadTest, NothingIsDrawnAfterDestroyContext) {
    RecordingDrawer figure(1);
    engine->addFigureDrawers({&figure});
    ASSERT_TRUE(engine->drawOneFrame());
    figure.takeCalls();
    const long frames = engine->getFrameCount();
    engine->destroyContext();
    EXPECT_FALSE(engine->hasContext());
    EXPECT_GT(engine->getLockCount(), 0);
    engine->requestRedraw();
    engine->drawNow();
    engine->resize(32, 32);
    engine->setColor(0x123456);
    pause(100);
    EXPECT_EQ(engine->getFrameCount(), frames);
    EXPECT_TRUE(figure.takeCalls().empty());
    // A second destroy and the destructor are harmless.
    engine->destroyContext();
}

TEST_F(GLEngineThreadTest, DestroyContextStopsARunningFrame) {
    RecordingDrawer figure(2000, 1);
    figure.action = [](int, QxGLEngine&) { pause(1); };
    engine->addFigureDrawers({&figure});
    // With a load of 1 per part and 1 at once, a present follows every part, and with it a chance
    // to stop. Drawn to the end, the frame would sleep for at least two seconds.
    engine->setDrawingNumberAtOnce(1);
    engine->requestRedraw();
    while (figure.partsDrawn.load() < 3) {
        pause(1);
    }
    engine->destroyContext();
    EXPECT_LT(figure.partsDrawn.load(), 2000);
}

TEST_F(GLEngineThreadTest, DrawNowDrawsEveryDrawerOnceAndPresents) {
    RecordingDrawer figure(3);
    lightPartPixel(figure);
    engine->addFigureDrawers({&figure});
    engine->drawNow();
    const auto calls = figure.takeCalls();
    // drawNow goes through draw and not drawPart: one call covers the whole figure, and the drawer
    // itself runs the action for parts 0 to 2, which gives the three pixels.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, "draw");
    EXPECT_EQ(countLitPixels(engine->getPicture()), 3);
    // Locked, drawNow does nothing.
    engine->lockDrawing();
    engine->drawNow();
    engine->unlockDrawing();
    EXPECT_TRUE(figure.takeCalls().empty());
}

TEST_F(GLEngineThreadTest, OverlaysAreDrawnOverThePresentedPicture) {
    RecordingDrawer figure(1);
    lightPartPixel(figure);
    engine->addFigureDrawers({&figure});
    ASSERT_TRUE(engine->drawOneFrame());
    RecordingDrawer overlay(1);
    overlay.action = [](int, QxGLEngine&) {
        drawWindowPixel(10, 10, glEngineThreadViewSize, glEngineThreadViewSize, 0.0f, 0.0f, 1.0f);
    };
    engine->addOverlayDrawer(&overlay);
    // The overlay was added after the frame, so its pixel can only come from this call. The
    // figure's pixel must still be there, which makes two.
    engine->drawOverlaysNow();
    const QImage picture = engine->getPicture();
    EXPECT_EQ(countLitPixels(picture), 2);
    EXPECT_GT(qBlue(picture.pixel(10, glEngineThreadViewSize - 11)), 200);
}

TEST(GLEngineContext, MultisampledBackBufferResolvesIntoThePicture) {
    const int samples = findMultisamplePixelFormat();
    EXPECT_EQ(samples, findMultisamplePixelFormat());
    if (samples < 0) {
        GTEST_SKIP() << "no multisampling";
    }
    EXPECT_LE(samples, 4);
    TestEngine engine;
    ASSERT_TRUE(engine.initialise(true, samples));
    EXPECT_TRUE(engine.isMultisampled());
    engine.resize(glEngineThreadViewSize, glEngineThreadViewSize);
    RecordingDrawer figure(1);
    lightPartPixel(figure);
    engine.addFigureDrawers({&figure});
    engine.setClearColour(0.0f, 0.0f, 0.5f);
    ASSERT_TRUE(engine.drawOneFrame());
    const QImage picture = engine.getPicture();
    // Resolving averages the samples of a pixel, and a point need not cover all of them, so the
    // bound is lower than the 200 used without multisampling.
    EXPECT_GT(qRed(picture.pixel(0, 0)), 100);
    // A clear value of 0.5 is 127.5 out of 255, hence 128 with a tolerance of 2. Pixel (40, 60)
    // lies far from the lit one at (0, 0).
    EXPECT_NEAR(qBlue(picture.pixel(40, 60)), 128, 2);
}

TEST(GLEngineContext, OperationsBeforeInitialiseTouchNoGL) {
    TestEngine engine;
    EXPECT_FALSE(engine.hasContext());
    engine.lockDrawing();
    EXPECT_EQ(engine.getLockCount(), 0);
    engine.requestRedraw();
    engine.drawNow();
    engine.stopDrawing();
    engine.setColor(0x8040FF);
    EXPECT_EQ(engine.getCurrentColour(), 0x8040FFu);
    // Only the camera takes this size. The buffers made by initialise below still start at 100.
    engine.resize(300, 200);
    EXPECT_EQ(engine.getCamera()->viewportWidth, 300);
    EXPECT_TRUE(engine.getPicture().isNull());
    // The start size of both kinds of buffer.
    ASSERT_TRUE(engine.initialise(false, -1));
    EXPECT_FALSE(engine.isOnScreen());
    EXPECT_EQ(engine.getOffscreenWidth(), 100);
    EXPECT_EQ(engine.getFramebufferWidth(), 100);
    EXPECT_FALSE(engine.initialise(false, -1));
}

// Making the context current can fail; it is reported, not ignored.
TEST(GLEngineContextFailure, FramesAndJobsWithoutTheContextAreSkipped) {
    TestEngine engine;
    engine.setContextFailure(true);
    // A failed initialise leaves no context behind, and the same engine can be initialised again
    // once making the context current works.
    EXPECT_FALSE(engine.initialise(true, -1));
    EXPECT_FALSE(engine.hasContext());

    engine.setContextFailure(false);
    ASSERT_TRUE(engine.initialise(true, -1));
    RecordingDrawer figure(1);
    engine.addFigureDrawers({&figure});
    ASSERT_TRUE(engine.drawOneFrame());
    EXPECT_FALSE(engine.isFrameAborted());
    figure.takeCalls();

    engine.setContextFailure(true);
    const long frames = engine.getFrameCount();
    // drawOneFrame would not do here: a skipped frame does not raise the count, so it would wait
    // out its 10 seconds. The loop watches the abort flag instead, which was false after the last
    // good frame.
    engine.requestRedraw();
    for (int i = 0; i < 10000 && !(engine.isFrameAborted() && engine.isIdle()); ++i) {
        pause(1);
    }
    EXPECT_EQ(engine.getFrameCount(), frames);
    EXPECT_TRUE(engine.isFrameAborted());
    EXPECT_TRUE(engine.isFrameFinished());
    bool ran = false;
    // A job is treated like a frame: it is not run, and the caller learns this from the false
    // result.
    EXPECT_FALSE(engine.runOnDrawingThread([&ran] { ran = true; }));
    EXPECT_FALSE(ran);
    EXPECT_TRUE(figure.takeCalls().empty());

    engine.setContextFailure(false);
    ASSERT_TRUE(engine.drawOneFrame());
    EXPECT_FALSE(engine.isFrameAborted());
}

TEST_F(GLEngineThreadTest, PartialRedrawsDrawOnlyTheGivenDrawers) {
    RecordingDrawer figure(1);
    RecordingDrawer moving(2);
    engine->addFigureDrawers({&figure, &moving});
    ASSERT_TRUE(engine->drawOneFrame());
    figure.takeCalls();
    moving.takeCalls();

    // Moving figures are drawn highlighted, every part, over the last picture.
    const long frames = engine->getFrameCount();
    engine->queueMovingFigures({&moving});
    ASSERT_TRUE(engine->waitForFrames(frames + 1));
    EXPECT_TRUE(figure.takeCalls().empty());
    auto calls = moving.takeCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].kind, "highlight");
    EXPECT_EQ(calls[1].part, 1);

    // The next full frame draws everything again.
    ASSERT_TRUE(engine->drawOneFrame());
    EXPECT_EQ(figure.takeCalls().size(), 1u);
    EXPECT_EQ(moving.takeCalls().size(), 2u);

    // redrawMovingFigures draws the (drawer j, part j) pairs on the spot, in
    // both passes.
    engine->setSinglePass(false);
    // The two lists run in parallel: part 1 of moving, then part 0 of figure. One part in two
    // passes makes two calls per drawer, and they are read without waiting for a frame.
    engine->redrawMovingFigures({&moving, &figure}, {1, 0});
    calls = moving.takeCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].part, 1);
    EXPECT_FALSE(calls[0].secondPass);
    EXPECT_TRUE(calls[1].secondPass);
    EXPECT_EQ(figure.takeCalls().size(), 2u);
}

// The display settings as a drawer sees them through the engine.
struct SeenSettings {
    bool wireFrame = false;
    bool drawSelection = false;
    bool figureDirection = false;
    bool faceWireFrame = false;
    std::uint32_t selectionColour = 0;
    std::uint32_t controlPointColour = 0;
    bool operator==(const SeenSettings&) const = default;
};

// The values must follow the field order of SeenSettings; two swapped flags or colours would still
// compile. Called from a drawer's action it reads the frame's snapshot, called from the test's own
// thread the values set last.
SeenSettings seenBy(const QxGLEngine& e) {
    return {e.isWireFrame(),     e.isDrawSelection(),   e.isDrawFigureDirection(),
            e.isFaceWireFrame(), e.getSelectionColor(), e.getControlPointColor()};
}

// The user-interface thread changes every display flag while a frame is
// half drawn: the frame goes on with the values it started with, and the
// next frame shows the new ones.
TEST_F(GLEngineThreadTest, AFrameSeesOneSnapshotOfTheDisplaySettings) {
    RecordingDrawer figure(2, 1);
    std::mutex m;
    std::condition_variable cv;
    bool halfway = false;
    bool changed = false;
    std::vector<SeenSettings> seen;
    figure.action = [&](int part, QxGLEngine& e) {
        std::unique_lock lock(m);
        seen.push_back(seenBy(e));
        // Only part 0 of the first frame halts, since changed is already true in the next one. The
        // wait releases the mutex so that the test can go on, and its limit of 10 seconds lets the
        // frame end even if the test gave up.
        if (part == 0 && !changed) {
            halfway = true;
            cv.notify_all();
            cv.wait_for(lock, std::chrono::seconds(10), [&] { return changed; });
        }
    };
    engine->addFigureDrawers({&figure});
    numberParts(*engine);
    engine->setShowSelection(true);
    engine->setDisplayColours(0x0000FF, 0x00FF00, 0x969696);
    engine->setControlPointColours(0x112233, 0x00FFFF, 5.0f);
    const long before = engine->getFrameCount();
    engine->requestRedraw();
    {
        std::unique_lock lock(m);
        ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(10), [&] { return halfway; }));
    }
    engine->setSinglePass(false);
    engine->setShowSelection(false);
    engine->setDrawFigureDirection(true);
    engine->setFaceWireFrame(true);
    engine->setDisplayColours(0xABCDEF, 0x00FF00, 0x969696);
    engine->setControlPointColours(0x445566, 0x00FFFF, 5.0f);
    {
        // The flag is set under the mutex so that the action cannot miss it between checking the
        // flag and going to sleep. The mutex is free again before the wait for the frame, because
        // part 1 needs it.
        std::lock_guard lock(m);
        changed = true;
    }
    cv.notify_all();
    ASSERT_TRUE(engine->waitForFrames(before + 1));

    // The first flag follows setSinglePass: true from SetUp, false after the change in mid-frame.
    const SeenSettings old{true, true, false, false, 0x0000FF, 0x112233};
    const SeenSettings now{false, false, true, true, 0xABCDEF, 0x445566};
    {
        std::lock_guard lock(m);
        // Two parts in one pass make two entries. The switch to two passes came during this frame
        // and must not affect it either.
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_TRUE(seen[0] == old);
        EXPECT_TRUE(seen[1] == old);
        seen.clear();
    }
    for (const DrawerCall& call : figure.takeCalls()) {
        EXPECT_TRUE(call.wireframe) << "part " << call.part;
    }
    // The user-interface thread reads what it set at once.
    EXPECT_TRUE(seenBy(*engine) == now);

    ASSERT_TRUE(engine->drawOneFrame());
    std::lock_guard lock(m);
    // Both passes are on now, so the number of entries may differ from two and only their content
    // is checked.
    ASSERT_FALSE(seen.empty());
    for (const SeenSettings& s : seen) {
        EXPECT_TRUE(s == now);
    }
}

} // namespace
