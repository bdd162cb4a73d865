// The program's side of playback: timer, command switch and the render
// window placed beside the editor, on real widgets.
#include "geometry/QxImageBuffer.h"
#include "view/QxAnimationPlaybackWindowHost.h"
#include "view/QxToolWindows.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Stands in for the render window: it records what the host asks of it and draws nothing.
class PlaybackHostRenderWindow : public QxRenderWindow {
public:
    bool renderToImage(const std::u16string& prefix, int width, int height,
                       QxImageBuffer& image) override {
        // Recorded before the answer is given, so a refused render still leaves its prefix in the
        // list.
        prefixes.push_back(prefix);
        image = QxImageBuffer(width, height);
        return answer;
    }
    void show() override { ++shows; }
    // Keeps only the right and top edges, the two that the expected position is compared with.
    void placeBeside(int, int top, int right, int) override {
        placedX = right;
        placedY = top;
    }
    std::vector<std::u16string> prefixes;
    bool answer = true;
    int shows = 0;
    int placedX = -1;
    int placedY = -1;
};

// Fills in the host's remaining overrides with stubs, so that the timer, command switch and window
// code can run without an editor.
class PlaybackHostEditor : public QxAnimationPlaybackWindowHost {
public:
    using QxAnimationPlaybackWindowHost::QxAnimationPlaybackWindowHost;
    int currentFrame() const override { return 1; }
    void setCurrentFrame(int) override {}
    void setStartPosition(float) override {}
    void restoreAnimationPosition() override {}
    void updateValueDisplay() override {}
    void refreshControls() override {}
    void repaintCurveWindow() override {}
};

TEST(AnimationPlaybackWindowHost, TimerSwitchAndRenderWindow) {
    QWidget top;
    top.resize(600, 400);
    auto* editor = new QWidget(&top);
    editor->setGeometry(10, 20, 300, 200);
    top.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));

    PlaybackHostRenderWindow render;
    QxRenderWindow* current = nullptr;
    // The host gets a function rather than a window, so assigning current later changes what it
    // finds without building it again.
    PlaybackHostEditor host(editor, [&current] { return current; });

    host.startTimer(250);
    EXPECT_TRUE(host.timer().isActive());
    EXPECT_EQ(host.timer().interval(), 250);
    host.stopTimer();
    EXPECT_FALSE(host.timer().isActive());

    std::vector<bool> switched;
    setAnimationCommandSwitch([&switched](bool on) { switched.push_back(on); });
    host.setCommandsEnabled(false);
    host.setCommandsEnabled(true);
    // The switch is set through a free function and its lambda refers to the local vector, so it
    // is cleared here; the call after it must add nothing to the list.
    setAnimationCommandSwitch({});
    host.setCommandsEnabled(false);
    EXPECT_EQ(switched, (std::vector<bool>{false, true}));
    EXPECT_FALSE(host.isMainFrameMinimised());

    // No render window yet: nothing to place, no render.
    QxImageBuffer image;
    host.placeRenderWindowBesideEditor();
    EXPECT_FALSE(host.renderToImage(u"1/2 ", 8, 6, image));

    current = &render;
    host.placeRenderWindowBesideEditor();
    const QPoint corner = editor->mapToGlobal(QPoint(0, 0));
    const QRect available = editor->screen()->availableGeometry();
    // The window goes at the editor's right edge unless 640 pixels would not fit there.
    // QRect::right() is the last pixel inside, hence the + 1: on a screen spanning 0 to 1279 the
    // limit is 1280 - 640 = 640, so an editor ending at 900 gives 640.
    EXPECT_EQ(render.placedX,
              std::min(corner.x() + editor->width(), available.right() + 1 - 640));
    EXPECT_EQ(render.placedY, std::min(corner.y(), available.bottom() + 1 - 480));
    // Placing also shows the window, so the explicit show below makes it two.
    EXPECT_EQ(render.shows, 1);
    host.showRenderWindow();
    EXPECT_EQ(render.shows, 2);
    ASSERT_TRUE(host.renderToImage(u"1/2 ", 8, 6, image));
    EXPECT_EQ(image.width(), 8);
    render.answer = false;
    EXPECT_FALSE(host.renderToImage(u"2/2 ", 8, 6, image));
    // Two prefixes, not three: the render tried while current was null never reached the window.
    EXPECT_EQ(render.prefixes, (std::vector<std::u16string>{u"1/2 ", u"2/2 "}));
}

TEST(AnimationPlaybackWindowHost, DesktopFolderOnlyWhenItExists) {
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    ASSERT_FALSE(desktop.isEmpty());
    // Remembered so that a folder that was already there is neither removed nor expected to be
    // missing; the second half runs only if the test made it.
    const bool existed = QDir(desktop).exists();
    QDir().mkpath(desktop);
    EXPECT_EQ(animationMovieDesktopFolder(), desktop.toStdString());
    if (!existed) {
        QDir().rmdir(desktop);
        EXPECT_EQ(animationMovieDesktopFolder(), std::string());
    }
}

} // namespace
