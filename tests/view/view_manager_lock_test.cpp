// The view manager's counted drawing lock over real drawing threads: nesting,
// unbalanced unlocks, interrupted frames and the redraw of exactly the views
// that lost their frame, paints while locked, and views without a context.
#include "tests/view/view_manager_test_host.h"

#include "tests/view/gl_test_support.h"

#include "figures/core/QxDrawer.h"
#include "view/QxGLViewEngine.h"

#include <QEvent>
#include <QObject>
#include <QTest>

#include <atomic>
#include <chrono>
#include <map>
#include <thread>

namespace {

// Many slow parts: a frame of it takes seconds unless it is abandoned.
class SlowDrawer : public QxDrawer {
public:
    int getPartCount() const override { return 2000; }
    void drawPart(int& load, int, bool, bool, bool, QxGLEngine&) override {
        // Heavy enough that the thread checks its abort flag after each part.
        load = 100000;
        started = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override {
        maxX = maxY = maxZ = 1;
        minX = minY = minZ = -1;
    }
    std::atomic<bool> started{false};
};

// Counts the paint events each watched widget receives.
class PaintCounter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints[watched];
        }
        return false;
    }
    std::map<QObject*, int> paints;
};

class ViewManagerLock : public ViewManagerFixture {
protected:
    // Four shown views, each with a drawing thread and no pending rebuild.
    void createFourViews() {
        createManager(800, 600);
        manager->setViewLayout(4);
        settle();
        for (const auto& view : manager->views()) {
            ASSERT_NE(view->engine, nullptr);
            ASSERT_TRUE(ViewTestHostWait([&] { return view->engine->hasContext(); }));
        }
        // Drain the first rebuild and paints.
        for (const auto& view : manager->views()) {
            view->redrawNow();
        }
        settle();
    }
    static bool ViewTestHostWait(const std::function<bool()>& condition) {
        for (int i = 0; i < 500 && !condition(); ++i) {
            QApplication::processEvents();
            QTest::qWait(10);
        }
        return condition();
    }
    QxGLViewEngine& engineOf(int i) { return *manager->views()[static_cast<std::size_t>(i)]->engine; }
};

TEST_F(ViewManagerLock, NestedLocksHoldTheFrameMutexFromFirstLockToLastUnlock) {
    createFourViews();
    std::atomic<int> started{0};
    for (int i = 0; i < 4; ++i) {
        engineOf(i).setFrameStartHook([&started] { ++started; });
    }
    manager->lockDrawing();
    manager->lockDrawing();
    EXPECT_EQ(manager->drawingLockCount(), 2);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(engineOf(i).getLockCount(), 2);
        engineOf(i).requestRedraw();
    }
    manager->unlockDrawing();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(engineOf(i).getLockCount(), 1);
        engineOf(i).requestRedraw();
        engineOf(i).drawNow();
    }
    QTest::qWait(50);
    // No frame could start while the manager held the lock.
    EXPECT_EQ(started.load(), 0);
    manager->unlockDrawing();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(engineOf(i).getLockCount(), 0);
        EXPECT_TRUE(engineOf(i).isIdle());
    }
    EXPECT_EQ(started.load(), 0) << "unlocking never starts a frame";
    // Released: a request starts a frame again.
    engineOf(1).requestRedraw();
    EXPECT_TRUE(ViewTestHostWait([&] { return started.load() >= 1; }));
    manager->waitForDrawingIdle();
    for (int i = 0; i < 4; ++i) {
        engineOf(i).setFrameStartHook({});
    }
}

TEST_F(ViewManagerLock, UnlockWithoutLockChangesNothing) {
    createFourViews();
    manager->unlockDrawing();
    EXPECT_EQ(manager->drawingLockCount(), 0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(engineOf(i).getLockCount(), 0);
    }
    // The lock still works as a pair afterwards, and frames are drawn again.
    const long frames = engineOf(1).getFrameCount();
    manager->lockDrawing();
    EXPECT_EQ(engineOf(1).getLockCount(), 1);
    manager->unlockDrawing();
    manager->unlockDrawing();
    EXPECT_EQ(engineOf(1).getLockCount(), 0);
    engineOf(1).requestRedraw();
    EXPECT_TRUE(ViewTestHostWait([&] { return engineOf(1).getFrameCount() > frames; }));
}

TEST_F(ViewManagerLock, LockAbandonsHalfDrawnFrameAndRedrawRepaintsOnlyThatView) {
    createFourViews();
    SlowDrawer slow;
    engineOf(2).addFigureDrawers({&slow});
    engineOf(2).requestRedraw();
    ASSERT_TRUE(ViewTestHostWait([&] { return slow.started.load(); }));

    const auto before = std::chrono::steady_clock::now();
    manager->lockDrawing();
    // Abandoned at the next drawer boundary, not drawn to its end (~4 s).
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2));
    EXPECT_TRUE(engineOf(2).isFrameAborted());
    for (int i : {0, 1, 3}) {
        EXPECT_FALSE(engineOf(i).isFrameAborted()) << i;
    }
    manager->unlockDrawing();

    PaintCounter counter;
    for (const auto& view : manager->views()) {
        view->installEventFilter(&counter);
    }
    // The slow drawer goes before the repaint may draw it again.
    engineOf(2).clearFigureDrawers();
    manager->redraw(true);
    for (const auto& view : manager->views()) {
        view->removeEventFilter(&counter);
    }
    for (int i = 0; i < 4; ++i) {
        QObject* view = manager->views()[static_cast<std::size_t>(i)].get();
        EXPECT_EQ(counter.paints[view], i == 2 ? 1 : 0) << "view " << i;
    }
    manager->waitForDrawingIdle();
}

TEST_F(ViewManagerLock, PaintWhileLockedKeepsThePictureUntilTheLockEnds) {
    createFourViews();
    Qx3DView& view = *manager->views()[1];
    manager->setBackgroundColor(0.0f, 0.0f, 0.0f);
    view.redrawNow();
    manager->waitForDrawingIdle();
    settle();
    const QImage black = view.engine->getPicture();
    ASSERT_FALSE(black.isNull());
    const QPoint corner(2, 2);
    ASSERT_TRUE(hasColour(black.pixel(corner), 0x000000, 8));

    manager->lockDrawing();
    manager->setBackgroundColor(1.0f, 0.0f, 0.0f);
    view.redrawNow();
    settle();
    EXPECT_EQ(view.engine->getPicture(), black);
    manager->unlockDrawing();
    EXPECT_EQ(view.engine->getPicture(), black) << "unlocking itself draws nothing";

    // The frame refused under the lock is drawn once control is back in the
    // event loop: the view never keeps showing the picture from before.
    ASSERT_TRUE(ViewTestHostWait(
        [&] { return hasColour(view.engine->getPicture().pixel(corner), 0x0000FF, 8); }));
}

TEST_F(ViewManagerLock, FrameAskedUnderTheLockIsDrawnByTheRedrawOfInterruptedViews) {
    createFourViews();
    Qx3DView& view = *manager->views()[1];
    manager->setBackgroundColor(0.0f, 0.0f, 0.0f);
    view.redrawNow();
    manager->waitForDrawingIdle();
    settle();
    const QPoint corner(2, 2);
    ASSERT_TRUE(hasColour(view.engine->getPicture().pixel(corner), 0x000000, 8));
    ASSERT_FALSE(view.isFrameOwed());

    // No frame runs, so the lock abandons none: only the refused paint says
    // that this view is behind.
    manager->lockDrawing();
    manager->setBackgroundColor(1.0f, 0.0f, 0.0f);
    view.redrawNow();
    manager->unlockDrawing();
    EXPECT_FALSE(view.engine->isFrameAborted());
    EXPECT_TRUE(view.isFrameOwed());
    EXPECT_FALSE(manager->views()[0]->isFrameOwed());

    manager->redraw(true);
    ASSERT_TRUE(ViewTestHostWait(
        [&] { return hasColour(view.engine->getPicture().pixel(corner), 0x0000FF, 8); }));
    EXPECT_FALSE(view.isFrameOwed());
}

TEST_F(ViewManagerLock, UpdateBracketFreezesEveryViewThenRepaintsThemAll) {
    createFourViews();
    std::atomic<int> started{0};
    for (int i = 0; i < 4; ++i) {
        engineOf(i).setFrameStartHook([&started] { ++started; });
    }
    manager->beginUpdate();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(engineOf(i).getLockCount(), 1);
        engineOf(i).requestRedraw();
    }
    manager->lockDrawing();
    manager->unlockDrawing();
    QTest::qWait(30);
    EXPECT_EQ(started.load(), 0);

    PaintCounter counter;
    for (const auto& v : manager->views()) {
        v->installEventFilter(&counter);
    }
    manager->endUpdate();
    for (const auto& v : manager->views()) {
        v->removeEventFilter(&counter);
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(engineOf(i).getLockCount(), 0);
        EXPECT_EQ(counter.paints[manager->views()[static_cast<std::size_t>(i)].get()], 1) << i;
    }
    manager->waitForDrawingIdle();
    for (int i = 0; i < 4; ++i) {
        engineOf(i).setFrameStartHook({});
    }
}

TEST_F(ViewManagerLock, ViewsWithoutContextAreSkippedByEveryOperation) {
    // Never shown: the views have no drawing thread yet.
    manager = std::make_unique<Qx3DViewManager>(document.get());
    manager->createViews();
    manager->lockDrawing();
    manager->lockDrawing();
    manager->beginUpdate();
    manager->waitForDrawingThreads();
    manager->waitForDrawingIdle();
    for (const auto& view : manager->views()) {
        if (view->engine != nullptr) {
            EXPECT_FALSE(view->engine->hasContext());
            EXPECT_EQ(view->engine->getLockCount(), 0);
        }
    }
    manager->endUpdate();
    manager->unlockDrawing();
    manager->unlockDrawing();
    manager->unlockDrawing();
    manager->redraw(false);
    manager->redraw(true);
    EXPECT_EQ(manager->drawingLockCount(), 0);
}

} // namespace
