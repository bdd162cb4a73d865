// The rendered-image view's layout without the widget: zoom and fit, scroll
// bars, mapping, the coordinate texts, panning and the region drag.

#include "render/window/QxRenderImageLayout.h"

#include <gtest/gtest.h>

namespace {

// Zoom is set last, when both sizes are known. The layout can be read straight after this, but no
// bar thickness has been taken from the client area, because that happens in resize().
QxRenderImageLayout layoutTestMake(int imageWidth, int imageHeight, int clientWidth,
                                   int clientHeight, double zoom) {
    QxRenderImageLayout layout;
    layout.setImageSize(imageWidth, imageHeight);
    layout.setClientSize(clientWidth, clientHeight);
    layout.setZoom(zoom);
    return layout;
}

TEST(QxRenderImageLayout, SmallerImageIsCentredWithoutBars) {
    // At zoom 0.5 the image covers 320 x 240 client pixels. The margins are (800 - 320) / 2 = 240
    // and (600 - 240) / 2 = 180, and image row 480 maps to 180 + 240 = 420.
    const QxRenderImageLayout layout = layoutTestMake(640, 480, 800, 600, 0.5);
    EXPECT_FALSE(layout.horizontalBar.shown);
    EXPECT_FALSE(layout.verticalBar.shown);
    EXPECT_DOUBLE_EQ(layout.offsetX, 240.0);
    EXPECT_DOUBLE_EQ(layout.offsetY, 180.0);
    EXPECT_DOUBLE_EQ(layout.toImageX(240.0), 0.0);
    EXPECT_DOUBLE_EQ(layout.toClientY(480.0), 420.0);
}

TEST(QxRenderImageLayout, LargerImageGetsBarsAndNoOffset) {
    const QxRenderImageLayout layout = layoutTestMake(640, 480, 800, 600, 2.0);
    EXPECT_TRUE(layout.horizontalBar.shown);
    // Ranges count zoomed client pixels that do not fit: 1280 - 800 = 480 across and 960 - 600 =
    // 360 down.
    EXPECT_EQ(layout.horizontalBar.range, 480);
    EXPECT_TRUE(layout.verticalBar.shown);
    EXPECT_EQ(layout.verticalBar.range, 360);
    EXPECT_DOUBLE_EQ(layout.offsetX, 0.0);
    EXPECT_DOUBLE_EQ(layout.scrollX, 0.0);
}

TEST(QxRenderImageLayout, FitUsesTheClientAreaLessOnePixel) {
    QxRenderImageLayout layout;
    layout.setImageSize(640, 480);
    // One pixel less leaves 800 x 480. The ratios are 800 / 640 = 1.25 and 480 / 480 = 1, and the
    // smaller one wins so that the whole image fits. The left margin is (800 - 640) / 2 = 80.
    layout.setClientSize(801, 481);
    layout.toggleAutoFit();
    EXPECT_TRUE(layout.autoFit);
    EXPECT_DOUBLE_EQ(layout.zoom, 1.0);
    EXPECT_DOUBLE_EQ(layout.offsetX, 80.0);
    // While auto fit is on, no fixed zoom counts as checked, even when the fitted zoom happens to
    // equal it. Choosing a zoom with setZoom() turns auto fit off again.
    EXPECT_FALSE(layout.isZoomChecked(1.0));
    layout.setZoom(2.0);
    EXPECT_FALSE(layout.autoFit);
    EXPECT_TRUE(layout.isZoomChecked(2.0));
    EXPECT_FALSE(layout.isZoomChecked(4.0));
}

TEST(QxRenderImageLayout, ResizeShowsTheBarsTheImageNeeds) {
    struct Case {
        const char* name;
        int imageWidth, imageHeight;
        bool horizontal, vertical;
        int horizontalRange, verticalRange;
    };
    // Bars are 16 thick and each one shrinks the other direction. For 1000 x 590 the width needs a
    // bar, which leaves 584 of the height. Now 590 no longer fits and a vertical bar appears with
    // range 6. That bar leaves 784 of the width, so the horizontal range grows from 200 to 216.
    const Case cases[] = {
        {"fits", 700, 500, false, false, 0, 0},
        {"too wide", 1000, 100, true, false, 200, 0},
        {"too high", 100, 900, false, true, 0, 300},
        // The horizontal bar takes the room the height needed.
        {"wide, bar takes the height", 1000, 590, true, true, 216, 6},
        {"high, bar takes the width", 790, 900, true, true, 6, 316},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QxRenderImageLayout layout = layoutTestMake(c.imageWidth, c.imageHeight, 800, 600, 1.0);
        layout.resize(16);
        EXPECT_EQ(layout.horizontalBar.shown, c.horizontal);
        EXPECT_EQ(layout.verticalBar.shown, c.vertical);
        EXPECT_EQ(layout.horizontalBar.range, c.horizontalRange);
        EXPECT_EQ(layout.verticalBar.range, c.verticalRange);
    }
}

TEST(QxRenderImageLayout, ResizeKeepsTheScrollPositionWithinTheNewRange) {
    QxRenderImageLayout layout = layoutTestMake(1000, 100, 800, 600, 2.0);
    layout.resize(16);
    // The bar position is in zoomed pixels and scrollX in image pixels, so position 1000 at zoom 2
    // is scrollX 500. The zoomed width of 2000 in a client width of 800 gives a range of 1200,
    // which leaves room for it.
    ASSERT_TRUE(layout.scroll(true, QxImageScrollAction::Thumb, 1000));
    EXPECT_EQ(layout.horizontalBar.position, 1000);
    EXPECT_DOUBLE_EQ(layout.scrollX, 500.0);
    // The range shrinks to 2000 - 1500 = 500 and the old position 1000 is pulled back to it.
    // scrollX has to follow to 250, or the picture and the bar would disagree.
    layout.setClientSize(1500, 600);
    layout.resize(16);
    EXPECT_EQ(layout.horizontalBar.range, 500);
    EXPECT_EQ(layout.horizontalBar.position, 500);
    EXPECT_DOUBLE_EQ(layout.scrollX, 250.0);
    // Now the 2000 zoomed pixels fit. The bar goes away, the scroll returns to 0 and the 100 spare
    // pixels are split into margins of 50.
    layout.setClientSize(2100, 600);
    layout.resize(16);
    EXPECT_FALSE(layout.horizontalBar.shown);
    EXPECT_DOUBLE_EQ(layout.scrollX, 0.0);
    EXPECT_DOUBLE_EQ(layout.offsetX, 50.0);
}

TEST(QxRenderImageLayout, ScrollActionsMoveAndClamp) {
    struct Case {
        QxImageScrollAction action;
        int thumb;
        int expected;
    };
    // The range is 1000 - 800 = 200 and each case starts at 20. A line moves by 1 and a page by
    // 10, while thumb positions outside 0 to 200 are clamped to the nearer end.
    const Case cases[] = {
        {QxImageScrollAction::LineForward, 0, 21}, {QxImageScrollAction::LineBack, 0, 19},
        {QxImageScrollAction::PageForward, 0, 30}, {QxImageScrollAction::PageBack, 0, 10},
        {QxImageScrollAction::Thumb, 150, 150},    {QxImageScrollAction::Thumb, 5000, 200},
        {QxImageScrollAction::Thumb, -4, 0},
    };
    for (const Case& c : cases) {
        QxRenderImageLayout layout = layoutTestMake(1000, 100, 800, 600, 1.0);
        layout.scroll(true, QxImageScrollAction::Thumb, 20);
        EXPECT_TRUE(layout.scroll(true, c.action, c.thumb));
        EXPECT_EQ(layout.horizontalBar.position, c.expected);
    }
    QxRenderImageLayout layout = layoutTestMake(1000, 100, 800, 600, 1.0);
    // The result is false when nothing was scrolled: End carries no movement, and the image of
    // height 100 has no vertical bar.
    EXPECT_FALSE(layout.scroll(true, QxImageScrollAction::End));
    EXPECT_FALSE(layout.scroll(false, QxImageScrollAction::LineForward));
}

TEST(QxRenderImageLayout, CoordinateTextsOnlyOverTheImage) {
    QxRenderImageLayout layout = layoutTestMake(640, 480, 800, 600, 0.5);
    // The margins are 240 and 180, so the pointer maps to (250 - 240) / 0.5 = 20 and (190 - 180) /
    // 0.5 = 20.
    layout.mouseMove(250, 190);
    EXPECT_EQ(layout.xText, u"X:20");
    EXPECT_EQ(layout.yText, u"Y:20");
    layout.mouseMove(100, 190); // the margin left of the image
    EXPECT_TRUE(layout.xText.empty());
    EXPECT_TRUE(layout.yText.empty());
    // At this zoom one client pixel covers two image pixels, so the last one reads (559 - 240) /
    // 0.5 = 638 and 639 is never shown. Client x 560 maps to 640, which equals the width and is
    // already outside.
    layout.mouseMove(559, 419); // the last pixel
    EXPECT_EQ(layout.xText, u"X:638");
    layout.mouseMove(560, 300); // one past it
    EXPECT_TRUE(layout.xText.empty());
}

TEST(QxRenderImageLayout, RegionDragGivesTheSameRectangleEitherWayAndClips) {
    QxRenderImageLayout layout = layoutTestMake(640, 480, 800, 600, 0.5);
    // Runs a whole drag from the first corner to the second. Partial mode is entered again each
    // time because endDrag() leaves it, whether or not a rectangle results.
    auto drag = [&layout](int x0, int y0, int x1, int y1) {
        layout.startPartialMode();
        EXPECT_TRUE(layout.beginDrag(x0, y0));
        EXPECT_TRUE(layout.mouseMove(x1, y1));
        EXPECT_EQ(layout.lastCornerX, x1);
        const auto rect = layout.endDrag(x1, y1);
        EXPECT_EQ(layout.partialMode, 0);
        EXPECT_FALSE(layout.dragging);
        return rect;
    };
    const auto leftToRight = drag(250, 190, 300, 250);
    // The corners are put in order before the rectangle is returned, so starting at the bottom
    // right gives the same (20, 20) to (120, 140).
    const auto rightToLeft = drag(300, 250, 250, 190);
    ASSERT_TRUE(leftToRight.has_value());
    EXPECT_EQ(*leftToRight, (QxRenderRect{20, 20, 120, 140}));
    EXPECT_EQ(rightToLeft, leftToRight);

    // The end point maps to (1100, 820), which is cut back to the image size of 640 x 480. The
    // start maps to (520, 440) and is kept.
    const auto beyond = drag(500, 400, 790, 590);
    ASSERT_TRUE(beyond.has_value());
    EXPECT_EQ(*beyond, (QxRenderRect{520, 440, 640, 480}));

    // Wholly in the margin: nothing to render, and the mode ends.
    EXPECT_FALSE(drag(600, 100, 700, 500).has_value());
    // The drag ends at x 200, left of the image edge at 240, so clipping leaves no width.
    EXPECT_FALSE(drag(100, 100, 200, 150).has_value());
}

TEST(QxRenderImageLayout, DragNeedsPartialModeAndPanNeedsABar) {
    QxRenderImageLayout layout = layoutTestMake(640, 480, 800, 600, 0.5);
    EXPECT_FALSE(layout.beginDrag(10, 10));
    EXPECT_FALSE(layout.endDrag(20, 20).has_value());
    // Middle drag when the whole image fits: nothing.
    EXPECT_FALSE(layout.beginPan(10, 10));
    // With neither a drag nor a pan started, moving the pointer reports no change to the view.
    EXPECT_FALSE(layout.mouseMove(50, 50));
    EXPECT_DOUBLE_EQ(layout.scrollX, 0.0);
}

TEST(QxRenderImageLayout, PanKeepsThePointUnderThePointer) {
    QxRenderImageLayout layout = layoutTestMake(1000, 1000, 800, 600, 2.0);
    layout.scroll(true, QxImageScrollAction::Thumb, 100);
    ASSERT_TRUE(layout.beginPan(400, 300));
    // The pointer goes 100 left and 50 up, so the positions grow by the same amounts: 100 to 200
    // and 0 to 50. At zoom 2 the horizontal position 200 is scrollX 100.
    EXPECT_TRUE(layout.mouseMove(300, 250));
    EXPECT_EQ(layout.horizontalBar.position, 200);
    EXPECT_EQ(layout.verticalBar.position, 50);
    EXPECT_DOUBLE_EQ(layout.scrollX, 100.0);
    // Measured from where the pan began, 100 - (900 - 400) would be -400, so the position stops at
    // 0.
    EXPECT_TRUE(layout.mouseMove(900, 900)); // clamped at 0
    EXPECT_EQ(layout.horizontalBar.position, 0);
    layout.cancelMouse();
    EXPECT_FALSE(layout.panning);
    // In partial-render mode the middle button does not pan.
    layout.startPartialMode();
    EXPECT_FALSE(layout.beginPan(1, 1));
}

TEST(QxRenderImageLayout, ProgressLineAndRepaintAreaFollowTheMapping) {
    const QxRenderImageLayout layout = layoutTestMake(640, 480, 800, 600, 0.5);
    // Image row 100 lies at 180 + 100 * 0.5 = 230, and the line spans the image from 240 to 560.
    const auto line = layout.progressLine(100, {0, 0, 640, 480});
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(line->y, 230);
    EXPECT_EQ(line->x0, 240);
    EXPECT_EQ(line->x1, 560);
    // The bottom edge falls on 180 + 41 * 0.5 = 200.5 and becomes 201. The half-covered client row
    // is thereby part of the repaint.
    EXPECT_EQ(layout.imageRectToClient({10, 20, 30, 41}), (QxRenderRect{245, 190, 255, 201}));

    const QxRenderImageLayout zoomed = layoutTestMake(640, 480, 800, 600, 4.0);
    // At zoom 4 row 400 lies at client y 1600, below the visible 600, so there is no line. Row 10
    // is visible at 40, but its right end at 2560 is cut to the client width.
    EXPECT_FALSE(zoomed.progressLine(400, {0, 0, 640, 480}).has_value());
    const auto clipped = zoomed.progressLine(10, {0, 0, 640, 480});
    ASSERT_TRUE(clipped.has_value());
    EXPECT_EQ(clipped->x1, 800);
}

} // namespace
