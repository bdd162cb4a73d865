// The editing view's paint: a frame per invalidation, a presented picture
// shown as it is, the re-entry guard, the frozen view, the drawing lock, the
// render frame and clip plane handed to the engine, the document's pending
// refreshes, the engine's initialisation with its retry, and the status-bar
// coordinates.

#include "view/QxDialogMessage.h"
#include "geometry/QxCamera.h"
#include "tests/view/gl_engine_test_drawers.h"
#include "tests/view/view_test_host.h"

#include <QPaintEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace {

// Collects the messages dialogs would show while it lives.
class MessageRecorder {
public:
    // The installed handler captures this, so the recorder must stay where it is while it lives.
    MessageRecorder() {
        previous = setDialogMessageHandler(
            [this](QWidget*, const QString& text) { messages.push_back(text); });
    }
    // Puts back the handler found at construction, so nested recorders must end in the reverse
    // order of their creation.
    ~MessageRecorder() { setDialogMessageHandler(previous); }
    std::vector<QString> messages;

private:
    QxDialogMessageHandler previous;
};

// Leaves room for blended line pixels: (181, 79, 79) still counts as red, (180, 0, 0) does not.
bool isRed(QRgb p) {
    return qRed(p) > 180 && qGreen(p) < 80 && qBlue(p) < 80;
}

class Qx3DViewPaintTest : public ::testing::Test {
protected:
    // The first redraw gives the tests a picture to compare with. Its "Repainted" event is
    // recorded too, which is why tests that count events clear them first.
    void SetUp() override {
        host.views.handler = &handler;
        ASSERT_TRUE(host.engine().hasContext());
        host.redraw();
    }
    // Must be declared before view, which is bound to the host's view during construction.
    ViewTestHost host{320, 240};
    Qx3DView& view = *host.view;
    RecordingInteractionHandler handler;
};

TEST_F(Qx3DViewPaintTest, InvalidationDrawsAFrameAndTellsTheOperation) {
    // Copies of a QImage share their cache key, so a different key means that another picture took
    // the place of the old one.
    const qint64 before = host.picture().cacheKey();
    handler.events.clear();
    host.redraw();
    EXPECT_NE(host.picture().cacheKey(), before) << "a new picture was presented";
    EXPECT_EQ(handler.count("Repainted"), 1);
    EXPECT_FALSE(view.painting);
}

TEST_F(Qx3DViewPaintTest, PaintDuringAPaintReturnsAtOnce) {
    int nested = 0;
    // The counter stops the recursion: should a nested paint reach the handler, it returns at once
    // and the test fails on the count instead of recursing without end.
    handler.onRepainted = [&](Qx3DView& v) {
        if (nested++ > 0)
            return;
        // A paint message and a redraw while the paint still runs.
        QPaintEvent paint(v.rect());
        // sendEvent() delivers before it returns, so the paint event arrives while the outer paint
        // is still on the stack; a posted event would come later and miss the guard.
        QCoreApplication::sendEvent(&v, &paint);
        v.redrawNow();
    };
    handler.events.clear();
    const qint64 before = host.picture().cacheKey();
    host.redraw();
    // Gives any postponed paint time to arrive before the events are counted.
    host.pump(50);
    EXPECT_EQ(handler.count("Repainted"), 1) << "the nested requests drew nothing";
    EXPECT_NE(host.picture().cacheKey(), before);
    EXPECT_FALSE(view.painting);
}

TEST_F(Qx3DViewPaintTest, PresentedPictureIsShownWithoutANewFrame) {
    // Drains paints still waiting from the setup, so that events counted below come from the
    // published picture.
    host.pump(50);
    handler.events.clear();
    QImage green(view.clientWidth(), view.clientHeight(), QImage::Format_RGB32);
    green.fill(QColor(0, 255, 0));
    // What the drawing thread does when it presents: publish and notify.
    host.engine().getPictureSource()->publish(green);
    host.pump(50);
    EXPECT_EQ(host.picture().cacheKey(), green.cacheKey()) << "no frame replaced it";
    EXPECT_EQ(handler.count("Repainted"), 0);
    // grab() renders the widget itself, so this checks what reaches the screen and not just which
    // picture is stored.
    const QImage shown = view.grab().toImage();
    EXPECT_EQ(QColor(shown.pixel(5, 5)), QColor(0, 255, 0));
}

TEST_F(Qx3DViewPaintTest, FrozenViewShowsTheHeldPicture) {
    const QImage held = host.picture();
    view.beginUpdate();
    EXPECT_TRUE(view.frozen);
    // beginUpdate() takes one engine lock, and endUpdate() has to give it back, or later frames
    // would stay held.
    EXPECT_EQ(host.engine().getLockCount(), 1);
    handler.events.clear();
    host.redraw();
    EXPECT_EQ(host.picture().cacheKey(), held.cacheKey()) << "no frame was requested";
    // The paint itself still runs and tells the operation; freezing holds back just the new frame.
    EXPECT_EQ(handler.count("Repainted"), 1);
    ASSERT_FALSE(held.isNull());
    // The mask drops the alpha byte, which may differ between the grabbed image and the picture
    // although the colours agree.
    EXPECT_EQ(view.grab().toImage().pixel(3, 3) & 0xFFFFFF, held.pixel(3, 3) & 0xFFFFFF);

    view.endUpdate();
    EXPECT_FALSE(view.frozen);
    EXPECT_EQ(host.engine().getLockCount(), 0);
    host.redraw();
    EXPECT_NE(host.picture().cacheKey(), held.cacheKey());
}

TEST_F(Qx3DViewPaintTest, LockDrawingReturnsOnceTheRunningFrameStoppedAndHoldsFrames) {
    RecordingDrawer drawer(50, 1);
    host.engine().setDrawingNumberAtOnce(1);
    host.engine().addFigureDrawers({&drawer});
    view.drawDirectly = false;
    // Atomic because the frame hook can run on the drawing thread while the test reads these
    // values.
    std::atomic<int> starts{0};
    std::atomic<bool> slowFrameOver{false};
    host.engine().setFrameStartHook([&] {
        // fetch_add() returns the old value, so the first frame alone sleeps for 200 ms and later
        // ones start without delay.
        if (starts.fetch_add(1) == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            slowFrameOver = true;
        }
    });

    view.redrawNow();
    // Waits until the slow frame is really running. Otherwise lockDrawing() could find the engine
    // idle and its waiting would not be tested.
    ASSERT_TRUE(ViewTestHost::waitFor([&] { return starts.load() > 0; }));
    view.lockDrawing();
    EXPECT_TRUE(slowFrameOver.load()) << "returned before the running frame ended";
    EXPECT_TRUE(host.engine().isIdle());
    EXPECT_EQ(host.engine().getLockCount(), 1);

    // Requests while locked start nothing.
    const int startsWhileLocked = starts.load();
    // Taken after the lock has returned and the engine is idle, so the counts can no longer change
    // on account of the earlier frame.
    const int partsWhileLocked = drawer.partsDrawn.load();
    view.redrawNow();
    host.pump(150);
    EXPECT_EQ(starts.load(), startsWhileLocked);
    EXPECT_EQ(drawer.partsDrawn.load(), partsWhileLocked);

    view.unlockDrawing();
    EXPECT_EQ(host.engine().getLockCount(), 0);
    // Asks again after unlocking, so the test does not depend on a request made under the lock
    // being kept.
    view.redrawNow();
    EXPECT_TRUE(ViewTestHost::waitFor([&] { return drawer.partsDrawn.load() > partsWhileLocked; }));
    // The hook captures locals by reference and the drawer is a local too, while the engine
    // outlives this function. Both must be detached before it returns.
    host.engine().setFrameStartHook({});
    host.engine().clearFigureDrawers();
}

// Margins are left, top, right and bottom, as inclusive pixels. For 1000 x 500 and a 640 x 480
// image, the full height gives a width of 500 * 640 / 480 = 666.67; half the rest is 166.67, cut
// to 166, and the right edge is 833. For 500 x 1000 the full width gives a height of 375, so the
// frame runs from 312.5, cut to 312, to 687.
TEST(Qx3DViewRenderFrame, MarginsKeepTheImageAspect) {
    struct Case {
        int client[2];
        int image[2];
        int margins[4];
    };
    const Case cases[] = {
        {{1000, 500}, {640, 480}, {166, 0, 833, 499}},
        {{640, 480}, {640, 480}, {0, 0, 639, 479}}, // equal ratios: second branch
        {{500, 1000}, {640, 480}, {0, 312, 499, 687}},
    };
    for (const Case& c : cases) {
        int m[4];
        Qx3DView::getRenderFrameMargins(c.client[0], c.client[1], c.image[0], c.image[1], m);
        // Vectors compare by content and print their elements on failure; plain arrays would
        // compare as addresses.
        EXPECT_EQ(std::vector<int>(m, m + 4), std::vector<int>(c.margins, c.margins + 4))
            << c.client[0] << " x " << c.client[1];
    }
}

TEST(Qx3DViewRenderFrame, IsDrawnAroundTheRenderImageAspect) {
    ViewTestHost host(1000, 500);
    ASSERT_EQ(host.view->clientWidth(), 1000) << "the test expects a device pixel ratio of 1";
    host.views.render.imageWidth = 640;
    host.views.render.imageHeight = 480;
    host.view->showRenderFrame = true;
    host.redraw();
    ASSERT_TRUE(host.engine().isRenderFrameShown());
    const int* m = host.engine().getRenderFrameMargins();
    EXPECT_EQ(std::vector<int>(m, m + 4), (std::vector<int>{166, 0, 833, 499}));

    // The picture: red columns at the left and right edges of the frame only.
    const QImage picture = host.picture();
    ASSERT_EQ(picture.width(), 1000);
    // Looks along row 250, half way down the picture. The search spans a few columns around 166
    // and 833, so line width and rounding do not matter, and it stays clear of the frame's
    // horizontal edges.
    auto redNear = [&](int x0, int x1) {
        for (int x = x0; x <= x1; ++x)
            if (isRed(picture.pixel(x, 250)))
                return true;
        return false;
    };
    EXPECT_TRUE(redNear(164, 169));
    EXPECT_TRUE(redNear(831, 836));
    EXPECT_FALSE(redNear(20, 150));
    EXPECT_FALSE(redNear(400, 600));

    host.view->showRenderFrame = false;
    host.redraw();
    EXPECT_FALSE(host.engine().isRenderFrameShown());
}

TEST_F(Qx3DViewPaintTest, ClipModesGiveTheEnginePlane) {
    view.clipMode = 1;
    host.redraw();
    ASSERT_TRUE(host.engine().isClipPlaneEnabled());
    const double* plane = host.engine().getClipPlaneCoefficients();
    EXPECT_DOUBLE_EQ(plane[0], 0);
    EXPECT_DOUBLE_EQ(plane[1], 0);
    // With OpenGL's rule that a point is kept when the plane equation is not negative, (0, 0, -1,
    // 0) keeps z <= 0: z = -5 gives 5 and stays, z = 5 gives -5 and is cut.
    EXPECT_DOUBLE_EQ(plane[2], -1);
    EXPECT_DOUBLE_EQ(plane[3], 0);

    // The larger corner comes first, and the bounds are read back in the same order, so box[0] -
    // box[3] is a positive width.
    host.engine().setViewRangeByBox(10, 20, 30, -10, -20, -30);
    view.setZoomAndPan(2.0, 0, 0);
    view.clipMode = 2;
    host.redraw();
    double box[6];
    host.engine().getViewBounds(box[0], box[1], box[2], box[3], box[4], box[5]);
    const double extent = std::max({box[0] - box[3], box[1] - box[4], box[2] - box[5]});
    ASSERT_GT(extent, 0);
    ASSERT_TRUE(host.engine().isClipPlaneEnabled());
    plane = host.engine().getClipPlaneCoefficients();
    EXPECT_DOUBLE_EQ(plane[2], 1);
    // The offset shrinks with the zoom. If the bounds come back as set, the longest side is 60 and
    // the offset is 60 * 5 / 2 / 500 = 0.3, so the part kept reaches down to z = -0.3 and what
    // lies on the plane itself is not cut.
    EXPECT_NEAR(plane[3], extent * 5 / 2.0 / 500, 1e-12);

    view.clipMode = 0;
    host.redraw();
    EXPECT_FALSE(host.engine().isClipPlaneEnabled());
}

TEST_F(Qx3DViewPaintTest, WorkingPlaneTurnsParallelToTheScreen) {
    view.drawingPlane =
        Qx3DTriangle(Qx3DPoint(1, 2, 3), Qx3DPoint(101, 2, 3), Qx3DPoint(1, 102, 3));
    view.planeParallelToScreen = true;
    host.redraw();
    Qx3DTMatrix m;
    view.getViewMatrix(m);
    // Subtracting the transformed origin removes any translation and leaves what the view matrix
    // does to the X axis. The working plane's first edge must match it in length as well as
    // direction, while its first vertex stays at the drawing plane's.
    const Qx3DPoint screenX = Qx3DPoint(1, 0, 0).transformed(m) - Qx3DPoint(0, 0, 0).transformed(m);
    const Qx3DPoint edge = view.workingPlane.getVertex1() - view.workingPlane.getVertex0();
    EXPECT_NEAR((edge - screenX).length(), 0, 1e-9);
    EXPECT_NEAR((view.workingPlane.getVertex0() - Qx3DPoint(1, 2, 3)).length(), 0, 1e-12);

    view.planeParallelToScreen = false;
    host.redraw();
    // The edge is back at its full 100 units, which shows that turning the working plane left
    // drawingPlane itself unchanged.
    EXPECT_NEAR((view.workingPlane.getVertex1() - Qx3DPoint(101, 2, 3)).length(), 0, 1e-12);
}

TEST_F(Qx3DViewPaintTest, PendingRefreshesRunInOrderAndAreCleared) {
    CMy3DViewDoc& document = *host.document;
    // The flags are set in the reverse of the expected refresh order, so a paint that merely
    // followed the order of setting would fail.
    document.setSceneChanged();
    document.setCoordinateSystemsChanged();
    document.setMaterialsChanged();
    document.setGroupsChanged();
    document.setTexturesChanged();
    host.views.clearCalls();
    host.redraw();
    const int order[] = {host.views.indexOf("refreshTextures"),
                         host.views.indexOf("refreshGroupAndAnimationWindows"),
                         host.views.indexOf("refreshMaterialWindows"),
                         host.views.indexOf("refreshCoordinateSystemList"),
                         host.views.indexOf("refreshScene")};
    // Together with the sorting check this covers all five: if the first index is not negative and
    // the rest do not decrease, none was left out.
    EXPECT_GE(order[0], 0);
    EXPECT_TRUE(std::is_sorted(std::begin(order), std::end(order)));
    EXPECT_FALSE(document.isTexturesChanged() || document.isGroupsChanged() ||
                 document.isMaterialsChanged() || document.isCoordinateSystemsChanged() ||
                 document.isSceneChanged());

    host.views.clearCalls();
    host.redraw();
    EXPECT_FALSE(host.views.called("refreshScene"));
}

TEST_F(Qx3DViewPaintTest, ErrorDuringPaintIsShownAfterThePaint) {
    MessageRecorder recorder;
    handler.onRepainted = [](Qx3DView&) { throw std::runtime_error("broken operation"); };
    // The exception must not leave the paint, as Qt does not support exceptions passing through
    // its event handling. The message has to wait for the event loop, which pump() runs below.
    view.redrawNow();
    EXPECT_TRUE(recorder.messages.empty()) << "never shown from inside the paint";
    EXPECT_FALSE(view.painting);
    host.pump(20);
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_TRUE(recorder.messages[0].startsWith("OnPaint: Error "));

    // The next paint starts afresh, with the engine unlocked.
    handler.onRepainted = nullptr;
    // The failed paint must have released any lock it took, since a remaining count would hold
    // back later frames.
    EXPECT_EQ(host.engine().getLockCount(), 0);
    const qint64 before = host.picture().cacheKey();
    host.redraw();
    EXPECT_NE(host.picture().cacheKey(), before);
}

TEST(Qx3DViewEngineStart, BothInitialisationsFailing) {
    MessageRecorder recorder;
    ViewTestHost host(200, 150, false);
    // The option is application-wide, so each of these tests sets its starting value instead of
    // relying on what an earlier one left.
    getApplicationOptions().doubleBuffer = true;
    // Two failures use up the first attempt and the retry with the inverted option. The option
    // stays inverted even though the retry failed, and the user gets one message, not two.
    host.view->injectInitialisationFailures(2);
    EXPECT_FALSE(host.view->createEngineContext());
    EXPECT_FALSE(host.engine().hasContext());
    EXPECT_FALSE(getApplicationOptions().doubleBuffer) << "\"DoubleBuffer\" inverted";
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0], QStringLiteral("Failed: Initialize OpenGL"));
}

TEST(Qx3DViewEngineStart, SecondInitialisationWithTheOtherModeSucceeds) {
    MessageRecorder recorder;
    ViewTestHost host(200, 150, false);
    getApplicationOptions().doubleBuffer = false;
    host.view->transparencyShown = false;
    // One failure hits the attempt without double buffering; the retry with it succeeds, so the
    // option stays at true and no message appears. The view's transparencyShown must also have
    // reached the engine by then.
    host.view->injectInitialisationFailures(1);
    EXPECT_TRUE(host.view->createEngineContext());
    EXPECT_TRUE(host.engine().hasContext());
    EXPECT_TRUE(getApplicationOptions().doubleBuffer);
    EXPECT_TRUE(host.engine().isOnScreen());
    EXPECT_FALSE(host.engine().isOpacityEnabled());
    EXPECT_TRUE(recorder.messages.empty());
}

TEST_F(Qx3DViewPaintTest, StatusCoordinatesOfThePlanePointUnderTheCursor) {
    view.setTopView();
    host.redraw();
    const int cx = view.clientWidth() / 2;
    const int cy = view.clientHeight() / 2;
    view.showStatusCoordinates(cx, cy);
    const QxCamera& camera = view.camera();
    const Qx3DPoint expected = camera.screenToWorld(cx, cy);
    // Values that would round to zero are set to 0.0 first, because -0.00003 with four decimals
    // would otherwise read "-0.0000".
    auto text = [](const char* axis, double v) {
        return (QString::fromLatin1(axis) + u':' +
                QString::number(std::abs(v) < 5e-5 ? 0.0 : v, 'f', 4))
            .toStdU16String();
    };
    EXPECT_EQ(host.views.coordinateTexts[0], text("X", expected.x));
    EXPECT_EQ(host.views.coordinateTexts[1], text("Y", expected.y));
    EXPECT_EQ(host.views.coordinateTexts[2], u"Z:0.0000");

    // A ray parallel to the plane changes nothing.
    host.views.coordinateTexts[0] = u"kept";
    // In the side view the rays run along X and never meet an XY plane. The marker text must
    // survive, unlike in the case below, where a point is found but is too far away and the texts
    // are emptied.
    view.setSideView();
    view.setDrawingPlane(
        Qx3DTriangle(Qx3DPoint(0, 0, 0), Qx3DPoint(100, 0, 0), Qx3DPoint(0, 100, 0)));
    host.redraw();
    view.showStatusCoordinates(cx, cy);
    EXPECT_EQ(host.views.coordinateTexts[0], u"kept");

    // A point beyond 9999999999 empties the texts.
    view.setTopView();
    view.setDrawingPlane(
        Qx3DTriangle(Qx3DPoint(0, 0, 2e10), Qx3DPoint(100, 0, 2e10), Qx3DPoint(0, 100, 2e10)));
    view.showStatusCoordinates(cx, cy);
    EXPECT_EQ(host.views.coordinateTexts[0], u"");
    EXPECT_EQ(host.views.coordinateTexts[2], u"");
}

} // namespace
