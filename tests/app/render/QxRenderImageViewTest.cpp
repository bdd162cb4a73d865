// The rendered-image view: how it lays out the image, what the mouse does
// over it (coordinates, the region drag, panning) and what it paints (the
// image, the margins, the progress marker and the XOR drag rectangle).

#include "app/render/QxRenderImageView.h"
#include "document/QxRenderSettings.h"
#include "render/window/QxRenderWnd.h"

#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

// A view of `clientWidth` × `clientHeight` inside its frame over a core
// without a window.
class ImageViewFixture : public ::testing::Test {
protected:
    // Gives the view a client area of exactly the asked size and stops the helper if it comes out
    // different. The pixel positions in the tests are worked out from that size. The core comes
    // first because the view is built on a reference to it.
    void makeView(int imageWidth, int imageHeight, int clientWidth, int clientHeight) {
        core = std::make_unique<QxRenderWnd>(settings, nullptr, nullptr);
        core->setImageSize(imageWidth, imageHeight, false, false);
        view = std::make_unique<QxRenderImageView>(*core);
        const int frame = view->frameWidth();
        // The scroll area's frame takes its width from both sides, so it is added twice to leave
        // the viewport at the asked size.
        view->resize(clientWidth + 2 * frame, clientHeight + 2 * frame);
        // Each region the view reports is appended to `regions`, so a test can tell one report
        // from none or several.
        view->regionChosen = [this](const QxRenderRect& rect) { regions.push_back(rect); };
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        view->relayout();
        ASSERT_EQ(view->clientArea(), QSize(clientWidth, clientHeight));
    }

    void fillImage(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        // The far corner is given as the last pixel, (39, 29) for a 40 × 30 image.
        core->colorImage().fillRect(0, 0, core->imageWidth() - 1, core->imageHeight() - 1, r, g,
                                    b);
        core->refreshDisplayImage();
    }

    // Grabbing makes the viewport paint at once, so the picture shows the current state without
    // waiting for a paint event.
    QImage picture() const { return view->viewport()->grab().toImage(); }

    // A move with no button down, handed to the viewport as the window system
    // would deliver it (no real cursor involved).
    void hover(QPoint at) {
        QWidget* port = view->viewport();
        QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(port->mapToGlobal(at)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        // sendEvent returns after the event is handled, so the coordinate texts can be checked
        // straight after the call.
        QApplication::sendEvent(port, &move);
    }

    void drag(QPoint from, QPoint to) {
        QWidget* port = view->viewport();
        QTest::mousePress(port, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(port, to);
        QTest::mouseRelease(port, Qt::LeftButton, Qt::NoModifier, to);
    }

    QxRenderSettings settings;
    // Declared before `view`, so it is destroyed after it and the view's reference holds to the
    // end.
    std::unique_ptr<QxRenderWnd> core;
    std::unique_ptr<QxRenderImageView> view;
    std::vector<QxRenderRect> regions;
};

class RenderImageViewTest : public ImageViewFixture {};

TEST_F(RenderImageViewTest, HalfZoomCentresTheImageWithoutBars) {
    makeView(640, 480, 800, 600);
    core->imageLayout().setZoom(0.5);
    // The zoom was set directly on the layout, so the view is told to lay itself out again.
    view->applyLayout();
    QApplication::processEvents();
    EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(view->verticalScrollBar()->isVisible());
    // At half zoom the image is 320 × 240, which leaves (800 - 320) / 2 = 240 and (600 - 240) / 2
    // = 180 on each side.
    EXPECT_DOUBLE_EQ(core->imageLayout().offsetX, 240.0);
    EXPECT_DOUBLE_EQ(core->imageLayout().offsetY, 180.0);
}

TEST_F(RenderImageViewTest, ImageLargerThanTheViewGetsScrollBars) {
    makeView(640, 480, 300, 200);
    QApplication::processEvents();
    EXPECT_TRUE(view->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(view->verticalScrollBar()->isVisible());
    view->horizontalScrollBar()->setValue(100);
    EXPECT_DOUBLE_EQ(core->imageLayout().scrollX, 100.0);
}

TEST_F(RenderImageViewTest, PaintsTheImageInItsMarginsAndTheProgressMarker) {
    makeView(40, 30, 100, 80);
    fillImage(0, 0, 255);
    const QxRenderImageLayout& layout = core->imageLayout();
    // A 40 × 30 image centred in 100 × 80 starts at (30, 25), so the point (1, 1) checked below
    // lies in the margin.
    const int left = static_cast<int>(layout.offsetX);
    const int top = static_cast<int>(layout.offsetY);
    QImage shown = picture();
    EXPECT_EQ(QColor(shown.pixel(left + 5, top + 5)), QColor(0, 0, 255));
    EXPECT_EQ(QColor(shown.pixel(1, 1)), QColor(171, 171, 171)) << "margin";

    // While a render runs the row it has reached is marked in red.
    core->renderRect = {0, 0, 40, 30};
    // No render thread runs here: the row and the flag are set by hand and the next paint picks
    // them up.
    core->lastFinishedRow.store(10);
    core->rendering.store(true);
    shown = picture();
    core->rendering.store(false);
    EXPECT_EQ(QColor(shown.pixel(left + 20, top + 10)), QColor(255, 0, 0));
    // Two rows below the marker the image still shows its own blue, so the marker is a thin line.
    EXPECT_EQ(QColor(shown.pixel(left + 20, top + 12)), QColor(0, 0, 255));
}

TEST_F(RenderImageViewTest, MouseOverTheImageNamesThePixelAndOverTheMarginNothing) {
    makeView(40, 30, 100, 80);
    int changes = 0;
    view->coordinatesChanged = [&] { ++changes; };
    const QxRenderImageLayout& layout = core->imageLayout();
    const QPoint origin(static_cast<int>(layout.offsetX), static_cast<int>(layout.offsetY));
    hover(origin + QPoint(7, 3));
    EXPECT_EQ(layout.xText, u"X:7");
    EXPECT_EQ(layout.yText, u"Y:3");
    hover(QPoint(1, 1));
    EXPECT_TRUE(layout.xText.empty());
    EXPECT_TRUE(layout.yText.empty());
    // One change for entering the image and one for leaving it; further notifications are allowed.
    EXPECT_GE(changes, 2);
}

TEST_F(RenderImageViewTest, RegionDragGivesTheSameRectangleBothWaysClippedToTheImage) {
    makeView(40, 30, 100, 80);
    const QxRenderImageLayout& layout = core->imageLayout();
    const QPoint origin(static_cast<int>(layout.offsetX), static_cast<int>(layout.offsetY));
    // With the image at (30, 25), the third drag ends at (69, 54) in image terms and is clipped to
    // (40, 30), the image's size and not its last pixel. The last drag crosses the image's rows
    // but stays at x 1 to 3, left of it, so nothing is left after clipping.
    const struct {
        QPoint from;
        QPoint to;
        std::optional<QxRenderRect> expected;
    } cases[] = {
        {origin + QPoint(5, 4), origin + QPoint(20, 15), QxRenderRect{5, 4, 20, 15}},
        {origin + QPoint(20, 15), origin + QPoint(5, 4), QxRenderRect{5, 4, 20, 15}},
        {origin + QPoint(30, 20), QPoint(99, 79), QxRenderRect{30, 20, 40, 30}},
        // Wholly in the margin: nothing to render.
        {QPoint(1, 1), QPoint(3, 70), std::nullopt},
    };
    for (const auto& c : cases) {
        regions.clear();
        // The mode ends with each drag, so every case has to start it again.
        core->imageLayout().startPartialMode();
        // Starting the mode on the layout goes past the view, so the cursor is refreshed by hand
        // before its shape is checked.
        view->refreshCursor();
        EXPECT_EQ(view->viewport()->cursor().shape(), Qt::BitmapCursor);
        drag(c.from, c.to);
        if (c.expected) {
            ASSERT_EQ(regions.size(), 1u);
            EXPECT_EQ(regions.front(), *c.expected);
        } else {
            EXPECT_TRUE(regions.empty());
        }
        EXPECT_EQ(core->imageLayout().partialMode, 0) << "the mode ends with the drag";
        EXPECT_NE(view->viewport()->cursor().shape(), Qt::BitmapCursor);
    }
}

TEST_F(RenderImageViewTest, DragRectangleIsXoredOntoThePicture) {
    makeView(40, 30, 100, 80);
    fillImage(0, 255, 0);
    const QxRenderImageLayout& layout = core->imageLayout();
    const QPoint origin(static_cast<int>(layout.offsetX), static_cast<int>(layout.offsetY));
    core->imageLayout().startPartialMode();
    QWidget* port = view->viewport();
    // The button stays down while the picture is taken, because the rectangle is gone after the
    // release. It runs from (5, 5) to (25, 20), so (15, 5) is on its top edge and (15, 12) inside.
    QTest::mousePress(port, Qt::LeftButton, Qt::NoModifier, origin + QPoint(5, 5));
    QTest::mouseMove(port, origin + QPoint(25, 20));
    const QImage during = picture();
    // The edge is the picture's colour inverted; inside it is untouched.
    EXPECT_EQ(QColor(during.pixel(origin.x() + 15, origin.y() + 5)), QColor(255, 0, 255));
    EXPECT_EQ(QColor(during.pixel(origin.x() + 15, origin.y() + 12)), QColor(0, 255, 0));
    QTest::mouseRelease(port, Qt::LeftButton, Qt::NoModifier, origin + QPoint(25, 20));
    const QImage after = picture();
    EXPECT_EQ(QColor(after.pixel(origin.x() + 15, origin.y() + 5)), QColor(0, 255, 0));
}

TEST_F(RenderImageViewTest, MiddleDragPansOnlyWhenTheImageDoesNotFit) {
    makeView(40, 30, 100, 80);
    QWidget* port = view->viewport();
    QTest::mousePress(port, Qt::MiddleButton, Qt::NoModifier, QPoint(50, 40));
    QTest::mouseMove(port, QPoint(20, 10));
    QTest::mouseRelease(port, Qt::MiddleButton, Qt::NoModifier, QPoint(20, 10));
    EXPECT_DOUBLE_EQ(core->imageLayout().scrollX, 0.0);
    EXPECT_DOUBLE_EQ(core->imageLayout().scrollY, 0.0);

    // The old view refers to the old core, which makeView replaces first, so the view has to go
    // before the second call.
    view.reset();
    makeView(400, 300, 100, 80);
    // The earlier viewport was destroyed with its view, so the pointer is fetched again.
    port = view->viewport();
    QTest::mousePress(port, Qt::MiddleButton, Qt::NoModifier, QPoint(50, 40));
    QTest::mouseMove(port, QPoint(20, 10));
    QTest::mouseRelease(port, Qt::MiddleButton, Qt::NoModifier, QPoint(20, 10));
    // Dragging 30 pixels to the left pulls later columns into view, so the scroll position grows.
    EXPECT_GT(core->imageLayout().scrollX, 0.0);
    // The scroll position is kept in image pixels and the bar in view pixels, hence the factor of
    // the zoom.
    EXPECT_EQ(view->horizontalScrollBar()->value(),
              static_cast<int>(core->imageLayout().scrollX * core->imageLayout().zoom));
}

} // namespace
