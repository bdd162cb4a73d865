// The move-direction pick (mode 53) in a shown view manager, read back from
// the main view's presented picture: after the first click a band follows
// the mouse, after the second the white arrow joins the two points.

#include "interaction/QxMoveDirectionPickHandler.h"
#include "tests/view/view_manager_test_host.h"
#include "view/Qx3DView.h"

#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <functional>
#include <memory>
#include <thread>

namespace {

class DirectionPickPicture : public ViewManagerFixture {
protected:
    Qx3DView& mainView() { return *manager->getMainView(); }

    QImage shown() { return mainView().grab().toImage(); }

    // Waits up to five seconds for the shown picture to satisfy the check.
    bool waitForPicture(const std::function<bool(const QImage&)>& check) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 5000) {
            settle();
            if (check(shown())) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    void click(QPoint at) {
        QTest::mousePress(&mainView(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(&mainView(), Qt::LeftButton, {}, at);
        settle();
    }

    // A move event straight to the view: the display's pointer stays put.
    void move(QPoint to) {
        QMouseEvent event(QEvent::MouseMove, QPointF(to), QPointF(mainView().mapToGlobal(to)),
                          Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&mainView(), &event);
        settle();
    }
};

// Pixels on the straight line from a to b (ends excluded) that satisfy the
// check, out of `samples`.
int pixelsAlong(const QImage& image, QPoint a, QPoint b, int samples,
                const std::function<bool(QRgb)>& check) {
    int n = 0;
    for (int i = 1; i <= samples; ++i) {
        const double t = 0.1 + 0.8 * i / (samples + 1);
        const int x = static_cast<int>(a.x() + t * (b.x() - a.x()));
        const int y = static_cast<int>(a.y() + t * (b.y() - a.y()));
        bool hit = false;
        for (int dy = -1; dy <= 1 && !hit; ++dy) {
            for (int dx = -1; dx <= 1 && !hit; ++dx) {
                hit = check(image.pixel(x + dx, y + dy));
            }
        }
        n += hit ? 1 : 0;
    }
    return n;
}

TEST_F(DirectionPickPicture, BandFollowsTheMouseThenTheArrowJoinsTheTwoClicks) {
    createManager(640, 480);
    manager->setViewLayout(1);
    settle();
    ASSERT_TRUE(manager->startInteraction(QxMoveDirectionPickHandler::mode, [this] {
        return std::make_unique<QxMoveDirectionPickHandler>(*manager);
    }));
    auto* handler =
        dynamic_cast<QxMoveDirectionPickHandler*>(manager->currentInteractionHandler());
    ASSERT_NE(handler, nullptr);

    const QPoint centre = mainView().rect().center();
    const QPoint a = centre + QPoint(-100, 40);
    const QPoint b = centre + QPoint(110, -50);
    const QImage before = shown();
    ASSERT_FALSE(before.isNull());
    const QRgb background = before.pixel((a.x() + b.x()) / 2, (a.y() + b.y()) / 2);

    click(a);
    EXPECT_FALSE(handler->awaitingFirst());
    move(b);
    // The band: pixels along a-b no longer show what was there.
    EXPECT_TRUE(waitForPicture([&](const QImage& image) {
        return pixelsAlong(image, a, b, 20, [&](QRgb p) { return p != background; }) >= 18;
    })) << "no band from the first click to the mouse";

    click(b);
    EXPECT_TRUE(handler->awaitingFirst());
    // The arrow: white along the same line.
    EXPECT_TRUE(waitForPicture([&](const QImage& image) {
        return pixelsAlong(image, a, b, 20, [](QRgb p) {
                   return qRed(p) > 240 && qGreen(p) > 240 && qBlue(p) > 240;
               }) >= 18;
    })) << "no white arrow from the first click to the second";

    manager->resetToDefaultInteraction();
}

} // namespace
