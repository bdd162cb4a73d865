// A render as a user makes it: the program opens a scene document (a box, a
// ball metaball and a light, image 64 × 48), "レンダリングウインドウ(&R)..."
// shows the window, "操作" › "レンダリング" renders it while the main window
// waits, "画像の保存..." writes a PNG with its mask, and "中止" ends a large
// render at once, leaving the program usable.

#include "app/QxRenderWindowStartup.h"
#include "app/render/QxRenderWndEndMessagePane.h"
#include "app/render/QxRenderWndProgressPane.h"
#include "materials/textures/QxImageFile.h"
#include "tests/app/render/render_startup_support.h"

#include <QAction>
#include <QDockWidget>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <functional>

namespace {

QAction* renderMenuItem(QxRenderWndFrame& window, const QString& menu, const QString& item) {
    for (QAction* top : window.menuBar()->actions()) {
        if (top->text() != menu || top->menu() == nullptr)
            continue;
        for (QAction* action : top->menu()->actions())
            if (action->text() == item)
                return action;
    }
    return nullptr;
}

// Calls `changed` whenever the render window's enabled state changes.
class RenderWindowEnabledWatch : public QObject {
public:
    RenderWindowEnabledWatch(QWidget& watched, std::function<void()> changed)
        : watched_(watched), changed_(std::move(changed)) {
        watched_.installEventFilter(this);
    }
    ~RenderWindowEnabledWatch() override { watched_.removeEventFilter(this); }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (object == &watched_ && event->type() == QEvent::EnabledChange)
            changed_();
        return false;
    }

private:
    QWidget& watched_;
    std::function<void()> changed_;
};

class RenderEndToEndTest : public RenderStartupFixture {
protected:
    ~RenderEndToEndTest() override { setRenderImagePathChooser({}); }
};

TEST_F(RenderEndToEndTest, SceneRendersSavesWithItsMaskAndTheMainWindowWaits) {
    const std::string scene = folder.file("scene.kme");
    writeRenderSceneDocument(scene, folder.file("writer-autosave"), 64, 48);
    ASSERT_TRUE(start({scene}));
    EXPECT_EQ(core().imageWidth(), 64);
    EXPECT_EQ(core().imageHeight(), 48);
    manager().renderSettings().preserveAlphaImage = true;

    frame().updateCommandStates();
    QAction* show = frame().action(32868);
    ASSERT_NE(show, nullptr);
    ASSERT_TRUE(show->isEnabled());
    show->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    // The progress pane while it renders, the main window's commands off: seen
    // when the render window is enabled again inside the disabled main window,
    // the last step before the render itself.
    bool sawProgress = false;
    bool sawCommandsOff = false;
    RenderWindowEnabledWatch watch(*window, [&] {
        if (window->isEnabled() && !frame().isEnabled()) {
            sawProgress = window->progressDock()->isVisibleTo(window);
            sawCommandsOff = !frame().commandsEnabled;
        }
    });
    QAction* render = renderMenuItem(*window, QStringLiteral("操作"), QStringLiteral("レンダリング"));
    ASSERT_NE(render, nullptr);
    ASSERT_TRUE(render->isEnabled());
    render->trigger();
    ASSERT_TRUE(endToEnd::processEventsUntil(
        [&] {
            return window->endMessageDock()->isVisibleTo(window) &&
                   core().runningControllers() == 0;
        },
        120000));
    EXPECT_TRUE(sawProgress);
    EXPECT_TRUE(sawCommandsOff);
    EXPECT_TRUE(frame().commandsEnabled);
    EXPECT_TRUE(window->endMessagePane()->message().starts_with(u"レンダリング終了："));

    // The picture: the scene covers part of the image (mask on), the rest is
    // background (mask off), and what is covered is lit.
    int covered = 0;
    int lit = 0;
    const auto records = core().pixelInfos();
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            if (records[static_cast<std::size_t>(y) * 64 + x].alpha > 0.5f) {
                ++covered;
                if (endToEnd::pixelAt(core().colorImage(), x, y).lit())
                    ++lit;
            }
        }
    }
    EXPECT_GT(covered, 0);
    EXPECT_LT(covered, 64 * 48);
    EXPECT_GT(lit, covered / 2);

    // "画像の保存..." as PNG: the colours and the mask come back.
    const std::string saved = folder.file("render.png");
    int asked = 0;
    setRenderImagePathChooser([&](const QxRenderImagePathRequest& request) {
        ++asked;
        EXPECT_EQ(request.filterIndex, 3);
        // The dialog belongs to the render window, which keeps the focus after it.
        EXPECT_EQ(request.owner, window);
        return std::optional<std::string>(saved);
    });
    QAction* save = renderMenuItem(*window, QStringLiteral("ファイル"), QStringLiteral("画像の保存..."));
    ASSERT_NE(save, nullptr);
    save->trigger();
    ASSERT_EQ(asked, 1);
    QxImageBuffer image;
    QxGrayImage alpha;
    readImageFile(saved, image, alpha);
    ASSERT_EQ(image.width(), 64);
    ASSERT_EQ(image.height(), 48);
    ASSERT_EQ(alpha.width(), 64);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            const endToEnd::Pixel read = endToEnd::pixelAt(image, x, y);
            const endToEnd::Pixel shown = endToEnd::pixelAt(core().colorImage(), x, y);
            ASSERT_EQ(endToEnd::describe(read), endToEnd::describe(shown)) << x << "," << y;
            const float a = records[static_cast<std::size_t>(y) * 64 + x].alpha;
            ASSERT_EQ(alpha.pixels()[static_cast<std::size_t>(y) * alpha.stride() + x],
                      static_cast<int>(std::floor(std::clamp(a, 0.0f, 1.0f) * 255.99)))
                << x << "," << y;
        }
    }
}

TEST_F(RenderEndToEndTest, StopEndsALargeRenderAndLeavesTheProgramUsable) {
    const std::string scene = folder.file("scene.kme");
    writeRenderSceneDocument(scene, folder.file("writer-autosave"), 640, 480);
    ASSERT_TRUE(start({scene}));
    manager().renderSettings().antialiasingPrecision = 3;
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->runCommand(QxRenderWndFrame::renderCommand);
    ASSERT_TRUE(endToEnd::processEventsUntil(
        [&] { return core().rendering.load() && window->progressDock()->isVisibleTo(window); }));
    QTest::mouseClick(window->progressPane()->stopButton(), Qt::LeftButton);
    EXPECT_EQ(window->statusPaneText(0), QStringLiteral("終了中..."));
    ASSERT_TRUE(waitForRenderEnd());
    QApplication::processEvents();
    EXPECT_EQ(core().runningControllers(), 0) << "every thread joined";
    EXPECT_FALSE(window->endMessageDock()->isVisibleTo(window)) << "no end message";
    EXPECT_FALSE(window->progressDock()->isVisibleTo(window));
    EXPECT_TRUE(frame().commandsEnabled);
    EXPECT_TRUE(frame().isEnabled());
    frame().updateCommandStates();
    QAction* item = frame().action(32868);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    item->trigger();
    EXPECT_FALSE(window->isVisible());
}

} // namespace
