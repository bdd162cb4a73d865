// The view manager's camera windows on a shown manager with scripted camera
// panes: command 33187 and its update rule, the pane numbers, lowering the
// maximum, the copy of the main view's display and camera, the drawing lock,
// the own drawing thread, and a window opened while no thread can start.

#include "document/QxOutOfMemory.h"
#include "figures/materials/QxTexture.h"
#include "geometry/QxCamera.h"
#include "geometry/QxImageBuffer.h"
#include "tests/support/fault_injection.h"
#include "tests/view/engine_texture_readback.h"
#include "tests/view/view_manager_test_host.h"
#include "view/QxCameraFrame.h"
#include "view/QxCameraFrameView.h"
#include "view/QxCommandRegistry.h"
#include "view/QxDialogMessage.h"
#include "view/Qx3DViewManagerEngineAccess.h"
#include "view/QxGLViewEngine.h"

#include <GL/gl.h>

#include <QPointer>
#include <QVBoxLayout>

#include <new>
#include <vector>

namespace {

class CameraWindowManagerTest : public ViewManagerFixture {
protected:
    ~CameraWindowManagerTest() override {
        manager.reset();
        for (QPointer<QWidget>& pane : made)
            delete pane.data();
    }

    // The frame's side: floating top-level panes in a list.
    Qx3DViewManager& createWithPanes() {
        createManager(800, 600);
        manager->cameraPanesSource = [this] { return panes; };
        manager->cameraPanesClear = [this] { panes.clear(); };
        manager->cameraPaneAppend = [this](QWidget* pane) { panes.push_back(pane); };
        manager->cameraPaneMaker = [this](int number) { return makePane(number); };
        manager->cameraPaneContent = [](QWidget* pane, QWidget* window) {
            pane->layout()->addWidget(window);
        };
        return *manager;
    }

    QWidget* makePane(int number) {
        auto* pane = new QWidget;
        pane->setProperty(cameraPaneIdProperty, cameraPaneIdBase + number);
        new QVBoxLayout(pane);
        pane->resize(200, 200);
        panes.push_back(pane);
        made.emplace_back(pane);
        return pane;
    }

    void show3() { manager->commands().execute(Qx3DViewManager::showMini3DViewCommand); settle(); }

    std::vector<int> paneNumbers() const {
        std::vector<int> numbers;
        for (QWidget* pane : panes)
            numbers.push_back(cameraPaneNumber(pane));
        return numbers;
    }

    std::vector<QWidget*> panes;
    std::vector<QPointer<QWidget>> made;
};

TEST_F(CameraWindowManagerTest, OneAllowedWindowIsCreatedHiddenAndShownAgain) {
    createWithPanes();
    manager->setMaxCameraWindows(1);
    show3();
    ASSERT_EQ(manager->cameraWindows.size(), 1u);
    ASSERT_EQ(panes.size(), 1u);
    EXPECT_EQ(paneNumbers(), std::vector<int>{1});
    EXPECT_EQ(panes[0]->property(cameraPaneIdProperty).toInt(), 268434455);
    EXPECT_TRUE(manager->cameraWindows[0]->isVisible());
    EXPECT_TRUE(manager->commands().state(33187).checked);
    show3();
    EXPECT_TRUE(panes[0]->isHidden());
    EXPECT_FALSE(manager->commands().state(33187).checked);
    EXPECT_TRUE(manager->commands().state(33187).enabled);
    show3();
    EXPECT_FALSE(panes[0]->isHidden());
    EXPECT_EQ(manager->cameraWindows.size(), 1u);
    const QxCommand* command = manager->commands().find(33187);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->menuText, u"ミニ3D画面(&3)...");
    EXPECT_EQ(command->prompt, u"ミニ3D画面を表示します。");
}

TEST_F(CameraWindowManagerTest, HiddenPaneComesBackAndNumbersFillTheGaps) {
    createWithPanes();
    manager->setMaxCameraWindows(3);
    // Panes 1 and 3 restored by the frame, each with its window.
    makePane(1);
    makePane(3);
    manager->createCameraWindowsInPanes();
    ASSERT_EQ(manager->cameraWindows.size(), 2u);
    // The frame's restored dock state shows them; the second is closed.
    panes[0]->show();
    panes[1]->show();
    settle();
    panes[1]->hide();
    show3();
    EXPECT_FALSE(panes[1]->isHidden());
    EXPECT_EQ(manager->cameraWindows.size(), 2u);
    show3();
    EXPECT_EQ(paneNumbers(), (std::vector<int>{1, 3, 2}));
    ASSERT_EQ(manager->cameraWindows.size(), 3u);
    EXPECT_EQ(manager->cameraWindows[2]->paneNumber(), 2);
    EXPECT_FALSE(manager->commands().state(33187).enabled);
}

TEST_F(CameraWindowManagerTest, LoweringTheMaximumDestroysTheLastWindowsWithTheirPanes) {
    createWithPanes();
    manager->setMaxCameraWindows(3);
    for (int i = 0; i < 3; ++i)
        show3();
    ASSERT_EQ(manager->cameraWindows.size(), 3u);
    QPointer<QxCameraFrame> first = manager->cameraWindows[0];
    QPointer<QxCameraFrame> last = manager->cameraWindows[2];
    QPointer<QWidget> lastPane = panes[2];
    manager->setMaxCameraWindows(1);
    EXPECT_EQ(manager->cameraWindows.size(), 1u);
    EXPECT_EQ(paneNumbers(), std::vector<int>{1});
    EXPECT_TRUE(first);
    EXPECT_FALSE(last);
    EXPECT_FALSE(lastPane);
}

TEST_F(CameraWindowManagerTest, NewWindowTakesTheMainViewsDisplayAndCamera) {
    createWithPanes();
    manager->setMaxCameraWindows(2);
    manager->setBackgroundColor(0.2f, 0.4f, 0.6f);
    manager->setSelectionColor(0x00FF00);
    manager->setControlPointSize(9);
    Qx3DView* main = manager->getMainView();
    main->engine->setPointSize(4.0f);
    manager->set3DViewAngles(10.0, -20.0, 30.0, false);
    show3();
    ASSERT_EQ(manager->cameraWindows.size(), 1u);
    QxCameraFrameView& view = manager->cameraWindows[0]->view();
    const float* clear = view.engine().getClearColour();
    EXPECT_FLOAT_EQ(clear[0], 0.2f);
    EXPECT_FLOAT_EQ(clear[2], 0.6f);
    EXPECT_EQ(view.engine().getSelectionColor(), 0x00FF00u);
    EXPECT_FLOAT_EQ(view.engine().getControlPointSize(), 9.0f);
    EXPECT_FLOAT_EQ(view.engine().getPointSize(), 4.0f);
    const QxCamera& mine = view.camera();
    const QxCamera& theirs = main->camera();
    EXPECT_DOUBLE_EQ(mine.viewAngle1, theirs.viewAngle1);
    EXPECT_DOUBLE_EQ(mine.viewAngle2, theirs.viewAngle2);
    EXPECT_DOUBLE_EQ(mine.viewAngle3, theirs.viewAngle3);
    EXPECT_DOUBLE_EQ(mine.expandRatio, theirs.expandRatio);
    EXPECT_EQ(mine.perspective, theirs.perspective);
    // Later display settings reach it too.
    manager->setBackgroundColor(0.1f, 0.1f, 0.1f);
    EXPECT_FLOAT_EQ(view.engine().getClearColour()[0], 0.1f);
}

TEST_F(CameraWindowManagerTest, TakesPartInTheLockAndDrawsOnItsOwnThread) {
    createWithPanes();
    manager->setMaxCameraWindows(1);
    show3();
    ASSERT_EQ(manager->cameraWindows.size(), 1u);
    QxCameraFrameView& view = manager->cameraWindows[0]->view();
    ASSERT_TRUE(view.engine().hasContext());
    manager->lockDrawing();
    EXPECT_EQ(view.engine().getLockCount(), 1);
    manager->unlockDrawing();
    EXPECT_EQ(view.engine().getLockCount(), 0);

    manager->drawAllAtOnce = false;
    const long before = view.engine().getFrameCount();
    view.engine().requestRedraw();
    view.engine().waitFrameDone();
    EXPECT_GT(view.engine().getFrameCount(), before);
    EXPECT_FALSE(view.engine().getPicture().isNull());
}

// The unlock at the end of a command that ran out of memory: with every
// allocation refused it still releases the views and the camera window, and
// the catch-up redraw it could not post is posted by the next change.
TEST_F(CameraWindowManagerTest, UnlockReleasesEveryViewWhileMemoryIsOut) {
    createWithPanes();
    manager->setMaxCameraWindows(1);
    show3();
    ASSERT_EQ(manager->cameraWindows.size(), 1u);
    QxCameraFrameView& camera = manager->cameraWindows[0]->view();
    ASSERT_TRUE(camera.engine().hasContext());
    Qx3DView* main = manager->getMainView();
    ASSERT_NE(main, nullptr);
    settle();

    manager->lockDrawing();
    bool threw = false;
    {
        fault_injection::AllocationFault refusing({.from = 1, .callingThreadOnly = true});
        try {
            manager->unlockDrawing();
        } catch (const std::bad_alloc&) {
            threw = true;
        }
    }
    EXPECT_FALSE(threw);
    EXPECT_EQ(manager->drawingLockCount(), 0);
    EXPECT_EQ(camera.engine().getLockCount(), 0);
    EXPECT_EQ(main->engine->getLockCount(), 0);

    manager->scheduleRedraw();
    settle();
    EXPECT_EQ(main->paintedRevision, manager->sceneRevision()) << "the views caught up";
}

// A camera window opened while no thread can be started for drawing: the
// command says so once, paints while the shortage lasts say nothing, and once
// threads are free the window's next paint starts its engine and it draws.
// Hidden and shown again while still short, it says so again.
TEST_F(CameraWindowManagerTest, WindowOpenedShortOfThreadsDrawsOnceThreadsAreBack) {
    createWithPanes();
    manager->setMaxCameraWindows(2);
    std::vector<QString> dialogs;
    const QxDialogMessageHandler previous =
        setDialogMessageHandler([&](QWidget*, const QString& text) { dialogs.push_back(text); });
    {
        fault_injection::ThreadStartFault refusing(1);
        show3();
        EXPECT_GT(refusing.refused(), 0u);
        ASSERT_EQ(manager->cameraWindows.size(), 1u);
        QxCameraFrameView& view = manager->cameraWindows[0]->view();
        EXPECT_FALSE(view.engine().hasContext());
        EXPECT_TRUE(view.isEngineShortOfThreads());
        for (int round = 0; round < 3; ++round) {
            view.redrawNow();
            settle();
        }
        EXPECT_EQ(dialogs.size(), 1u) << "no message for a paint trying again";

        panes.front()->hide();
        settle();
        show3();
        ASSERT_EQ(manager->cameraWindows.size(), 1u);
        EXPECT_EQ(dialogs.size(), 2u);
    }
    setDialogMessageHandler(previous);
    for (const QString& text : dialogs)
        EXPECT_EQ(text, QString::fromStdU16String(threadShortageMessage));

    // Threads free: the next paint starts the engine, with no message.
    QxCameraFrameView& view = manager->cameraWindows[0]->view();
    view.invalidateFrame();
    for (int round = 0; round < 20 && !view.engine().hasContext(); ++round)
        settle();
    EXPECT_EQ(dialogs.size(), 2u);
    ASSERT_TRUE(view.engine().hasContext());
    EXPECT_FALSE(view.isEngineShortOfThreads());
    view.redrawNow();
    const QImage picture = view.engine().getPicture();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.width(), view.clientWidth());
    EXPECT_EQ(picture.height(), view.clientHeight());
}

TEST_F(CameraWindowManagerTest, ShowsOnlyTheBackgroundWhileTheSceneChanged) {
    createWithPanes();
    manager->setMaxCameraWindows(1);
    show3();
    ASSERT_EQ(manager->cameraWindows.size(), 1u);
    QxCameraFrameView& view = manager->cameraWindows[0]->view();
    ASSERT_TRUE(view.engine().hasContext());
    struct BackgroundCase {
        float red, green, blue;
        QColor drawn;  // the GL clear colour of a drawn frame
        QColor filled; // trunc((c + 0.01) * 255) per component
    };
    // Components from 0.9961 on would pass 255: held there (a white
    // background once left the window unpainted, black).
    const BackgroundCase cases[] = {
        {0.2f, 0.4f, 0.6f, QColor(51, 102, 153), QColor(53, 104, 155)},
        {1.0f, 0.51f, 0.995f, QColor(255, 130, 254), QColor(255, 132, 255)},
    };
    const auto corner = [&view] { return view.grab().toImage().pixelColor(2, 2); };
    for (const BackgroundCase& c : cases) {
        SCOPED_TRACE(c.filled.name().toStdString());
        manager->setBackgroundColor(c.red, c.green, c.blue);
        // The editing views' paint takes the pending rebuild; then a frame.
        manager->getMainView()->redrawNow();
        settle();
        ASSERT_FALSE(document->isSceneChanged());
        view.redrawNow();
        EXPECT_EQ(corner(), c.drawn);

        // While the scene changed: the background colour alone, over the
        // whole window.
        document->setSceneChanged();
        const QImage shown = view.grab().toImage();
        ASSERT_FALSE(shown.isNull());
        int others = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                others += shown.pixelColor(x, y) != c.filled ? 1 : 0;
        EXPECT_EQ(others, 0);

        // The editing views' next paint refreshes the camera window.
        manager->getMainView()->redrawNow();
        settle();
        EXPECT_FALSE(document->isSceneChanged());
        view.redrawNow();
        EXPECT_EQ(corner(), c.drawn);
    }
}

TEST_F(CameraWindowManagerTest, ClosingKeepsTheCamera) {
    createWithPanes();
    manager->setMaxCameraWindows(1);
    show3();
    QxCameraFrameView& view = manager->cameraWindows[0]->view();
    view.setViewAngles(0, 12, 34);
    panes[0]->hide();
    show3();
    EXPECT_DOUBLE_EQ(view.camera().viewAngle2, 12);
    EXPECT_DOUBLE_EQ(view.camera().viewAngle3, 34);
}

TEST_F(CameraWindowManagerTest, TextureRegionReachesTheShownCameraWindow) {
    createWithPanes();
    manager->setMaxCameraWindows(1);
    show3();
    ASSERT_EQ(manager->cameraViews(true).size(), 1u);
    QxGLViewEngine& engine = manager->cameraViews(true)[0]->engine();
    auto* texture = new QxTexture(QxImageBuffer(4, 4), nullptr);
    document->getTextureList().push_back(texture);
    manager->rebuildTextureLists();
    settle();
    ASSERT_TRUE(engine.hasContext());

    // A 2 x 2 red patch (BGRA) at (1, 1), read back from the window's GL.
    const std::vector<std::uint8_t> red = {0, 0, 255, 255, 0, 0, 255, 255,
                                           0, 0, 255, 255, 0, 0, 255, 255};
    manager->updateTextureRegion(texture, 1, 1, 2, 2, red.data(), false);
    EXPECT_EQ(engine.getBoundTexture(), nullptr) << "the binding is forgotten";
    int w = 0;
    int h = 0;
    const std::vector<std::uint8_t> texels = readEngineTexture(engine, texture, w, h);
    ASSERT_EQ(w, 4);
    ASSERT_EQ(h, 4);
    EXPECT_EQ(texels[static_cast<std::size_t>((1 * 4 + 1) * 4 + 2)], 255);
    EXPECT_EQ(texels[2], 0);
}

} // namespace
