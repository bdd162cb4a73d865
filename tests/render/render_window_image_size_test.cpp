// The render window's image size: the buffers it replaces, the refusals
// that keep the old image, and the window frame that follows the image.

#include "render/window/QxRenderWindowGeometry.h"
#include "render/window/QxRenderWnd.h"
#include "tests/render/render_window_fakes.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <mutex>

namespace {

// Sets no clock and no procedure, since most of these tests stay on one thread; the one that
// renders brings its own procedure.
class QxRenderWndImageSizeTest : public ::testing::Test {
protected:
    QxRenderWndImageSizeTest() : window(settings, nullptr, &views) { window.setUi(&ui); }

    QxRenderSettings settings;
    FakeRenderWndUi ui;
    FakeRenderViewSource views;
    QxRenderWnd window;
};

TEST_F(QxRenderWndImageSizeTest, NewWindowHasTenByTenThenStartUpCentresSixFortyByFourEighty) {
    EXPECT_EQ(window.imageWidth(), 10);
    EXPECT_EQ(window.imageHeight(), 10);
    EXPECT_EQ(window.colorImage().width(), 10);
    EXPECT_EQ(settings.imageWidth, 10);
    // One record for each pixel: 10 × 10.
    EXPECT_EQ(window.pixelInfos().size(), 100u);

    // The halves left by centring are dropped: (1280 − 661) / 2 = 309.5 becomes 309, and (1024 −
    // 581) / 2 = 221.5 becomes 221.
    window.placeAtStartUp();
    EXPECT_EQ(window.imageWidth(), 640);
    EXPECT_EQ(window.imageHeight(), 480);
    EXPECT_EQ(settings.imageWidth, 640);
    EXPECT_EQ(settings.imageHeight, 480);
    EXPECT_FALSE(settings.keepViewAspect);
    // Frame 500 × 500 around a 480 × 400 client area: 20 and 100 pixels of
    // decoration, one pixel more than the image, then centred on 1280 × 1024.
    EXPECT_EQ(ui.metrics.frame, (QxWindowRect{309, 221, 661, 581}));
    EXPECT_FALSE(ui.renderWindowVisible);
    EXPECT_GE(ui.relayouts, 1);
}

TEST_F(QxRenderWndImageSizeTest, SameSizeAndZeroSidesChangeNothing) {
    ASSERT_EQ(window.setImageSize(640, 480, false, false), QxImageSizeResult::Changed);
    // The address shows whether the buffer was replaced, even by one of equal size.
    const std::uint8_t* pixels = window.colorImage().pixels();
    const int frames = ui.framesSet;

    EXPECT_EQ(window.setImageSize(640, 480, true, false), QxImageSizeResult::Unchanged);
    // The call passed true, so an unchanged size leaves the aspect setting alone as well.
    EXPECT_FALSE(settings.keepViewAspect);
    // A zero side counts as no change, whereas a negative one is out of range.
    EXPECT_EQ(window.setImageSize(0, 480, true, false), QxImageSizeResult::Unchanged);
    EXPECT_EQ(window.setImageSize(640, 0, true, false), QxImageSizeResult::Unchanged);
    EXPECT_EQ(window.colorImage().pixels(), pixels);
    EXPECT_EQ(ui.framesSet, frames);
    EXPECT_EQ(window.imageWidth(), 640);
}

TEST_F(QxRenderWndImageSizeTest, RefusedSizesKeepTheOldImage) {
    ASSERT_EQ(window.setImageSize(20, 10, true, false), QxImageSizeResult::Changed);
    // These two marks prove later that the old buffers survived, not merely that the sizes match.
    window.colorImage().setPixel(3, 4, 200, 100, 50);
    window.pixelInfos()[5].alpha = 0.75f;

    struct Case {
        int width, height;
        QxImageSizeResult result;
    };
    const Case cases[] = {
        {8001, 10, QxImageSizeResult::OutOfRange},
        {10, 8001, QxImageSizeResult::OutOfRange},
        {-5, 10, QxImageSizeResult::OutOfRange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(window.setImageSize(c.width, c.height, false, false), c.result);
    }
    // Buffers that cannot be had.
    window.setBufferByteLimit(1000);
    // The 10000 pixels cannot fit into 1000 bytes even at one byte each.
    EXPECT_EQ(window.setImageSize(100, 100, false, false), QxImageSizeResult::OutOfMemory);

    EXPECT_EQ(window.imageWidth(), 20);
    EXPECT_EQ(window.imageHeight(), 10);
    EXPECT_EQ(settings.imageWidth, 20);
    // True comes from the first call; the refused ones passed false, so they did not reach the
    // settings.
    EXPECT_TRUE(settings.keepViewAspect);
    std::uint8_t r = 0, g = 0, b = 0;
    ASSERT_TRUE(window.colorImage().getPixel(3, 4, r, g, b));
    EXPECT_EQ(r, 200);
    EXPECT_FLOAT_EQ(window.pixelInfos()[5].alpha, 0.75f);

    // The largest side the dialog offers is taken.
    window.setBufferByteLimit(static_cast<std::size_t>(-1));
    EXPECT_EQ(window.setImageSize(8000, 2, false, false), QxImageSizeResult::Changed);
}

TEST_F(QxRenderWndImageSizeTest, NewBuffersAreBlackAndTheirRecordsZero) {
    // Marks the old image and its record, so that contents carried over into the new buffers would
    // be found.
    window.colorImage().setPixel(0, 0, 9, 9, 9);
    window.pixelInfos()[0].depth = 3.0f;
    ASSERT_EQ(window.setImageSize(7, 5, false, false), QxImageSizeResult::Changed);
    const QxImageBuffer& image = window.colorImage();
    // Runs over the stride, so the bytes that pad a row are checked too.
    for (int i = 0; i < image.stride() * image.height(); ++i)
        ASSERT_EQ(image.pixels()[i], 0) << i;
    const auto records = window.pixelInfos();
    ASSERT_EQ(records.size(), 35u);
    static const unsigned char zero[sizeof(QxPixelInfo)] = {};
    // Compares whole records byte by byte, which also covers members that the test does not name.
    for (const QxPixelInfo& record : records)
        ASSERT_EQ(std::memcmp(&record, zero, sizeof zero), 0);
    EXPECT_EQ(window.displayImage().width(), 7);
}

// Row y begins at (height − 1 − y) × width. In a 4 × 3 image (1, 0) lands at 2 × 4 + 1 = 9 and (3,
// 2) at 0 × 4 + 3 = 3.
TEST_F(QxRenderWndImageSizeTest, RecordsAreStoredBottomUp) {
    ASSERT_EQ(window.setImageSize(4, 3, false, false), QxImageSizeResult::Changed);
    window.pixelInfo(1, 0).alpha = 1.0f; // top row
    EXPECT_FLOAT_EQ(window.pixelInfos()[2 * 4 + 1].alpha, 1.0f);
    window.pixelInfo(3, 2).alpha = 0.5f; // bottom row
    EXPECT_FLOAT_EQ(window.pixelInfos()[3].alpha, 0.5f);
}

TEST_F(QxRenderWndImageSizeTest, AnOpenEndPaneIsClosedAtOnceOrLater) {
    ui.endPaneVisible = true;
    window.setImageSize(30, 30, false, false);
    EXPECT_FALSE(ui.endPaneVisible);

    ui.endPaneVisible = true;
    // With the last argument true the closing is queued, so the pane stays open until the queue is
    // run.
    window.setImageSize(40, 30, false, true);
    EXPECT_TRUE(ui.endPaneVisible);
    ui.pumpPending();
    EXPECT_FALSE(ui.endPaneVisible);
    // One closing for each of the two calls.
    EXPECT_EQ(ui.endPaneClosed, 2);
}

TEST_F(QxRenderWndImageSizeTest, SizeIsRefusedWhileARenderRuns) {
    std::mutex mutex;
    std::condition_variable condition;
    bool entered = false;
    bool release = false;
    window.setRenderProcedure([&](QxRenderWnd&) {
        std::unique_lock lock(mutex);
        entered = true;
        // Called with this test's mutex held. That cannot lock up, because the pump calls its
        // condition without holding the fake's own mutex.
        ui.wakeModalLoop();
        // The wait gives the mutex back, and only then can the pump's condition read entered.
        condition.wait(lock, [&] { return release; });
    });
    window.startRender();
    ui.pumpUntil([&] {
        std::lock_guard lock(mutex);
        return entered;
    });
    // The refusal holds as long as the controller runs; the same call succeeds after it has
    // joined.
    EXPECT_EQ(window.setImageSize(50, 50, false, false), QxImageSizeResult::Busy);
    {
        std::lock_guard lock(mutex);
        release = true;
    }
    condition.notify_all();
    ui.pumpUntil([&] { return window.runningControllers() == 0; });
    EXPECT_EQ(window.setImageSize(50, 50, false, false), QxImageSizeResult::Changed);
}

// ---- the frame as a pure function of image, frame and screen

TEST(QxRenderWindowGeometry, FrameFollowsTheImageWithinTheScreen) {
    QxRenderWindowMetrics metrics;
    metrics.frame = {100, 100, 500, 500};
    metrics.viewClientWidth = 480;
    metrics.viewClientHeight = 400;
    metrics.screen = {0, 0, 1280, 1024};
    metrics.minimumWidth = 300;

    struct Case {
        const char* name;
        int width, height;
        QxWindowRect frame;
    };
    // Decoration and the extra pixel add 21 to the width and 101 to the height. 3000 is capped at
    // 1280 − 50 = 1230 and moved to 1280 − 1230 − 60 = −10; 1209 + 21 gives the same 1230
    // uncapped. 1150 + 21 = 1171 moves to 1280 − 1171 − 60 = 49. 20 + 21 = 41 is raised to the
    // minimum of 300.
    const Case cases[] = {
        {"fits", 640, 480, {100, 100, 661, 581}},
        // Wider than the screen: capped at screen − 50, moved to screen − w − 60.
        {"wider than the screen", 3000, 100, {-10, 100, 1230, 201}},
        // Exactly at the cap.
        {"at the cap", 1209, 100, {-10, 100, 1230, 201}},
        {"higher than the screen", 100, 2000, {100, -10, 300, 974}},
        // Passing the right limit without the cap: moved left.
        {"passes the right edge", 1150, 100, {49, 100, 1171, 201}},
        {"narrower than the progress bar", 20, 20, {100, 100, 300, 121}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(renderWindowFrameForImage(c.width, c.height, metrics), c.frame);
    }
}

TEST(QxRenderWindowGeometry, ScreenOriginIsHonoured) {
    QxRenderWindowMetrics metrics;
    metrics.frame = {2000, 50, 300, 300};
    metrics.viewClientWidth = 300;
    metrics.viewClientHeight = 300;
    metrics.screen = {1280, 30, 1000, 800};
    // This frame has no decoration: 980 + 1 = 981 is capped at 1000 − 50 = 950, and the left side
    // becomes 1280 + 1000 − 950 − 60 = 1270.
    EXPECT_EQ(renderWindowFrameForImage(980, 10, metrics), (QxWindowRect{1270, 50, 950, 11}));
    // Half the free space is added to the screen's origin: 1280 + 350 = 1630 and 30 + 250 = 280.
    EXPECT_EQ(centreRenderWindow(metrics), (QxWindowRect{1630, 280, 300, 300}));
    metrics.frame = {1200, 0, 300, 300};
    // A frame left of and above the screen moves to the screen's own corner, not to 0, 0.
    EXPECT_EQ(pushRenderWindowOnScreen(metrics), (QxWindowRect{1280, 30, 300, 300}));
}

} // namespace
