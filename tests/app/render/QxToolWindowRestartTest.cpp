// The render window shown again at start-up under a real window manager
// (openbox on the test's own display): it stays above the main window when
// the main window is activated, as a click on its menu does, and while the
// main window's environment settings are open, and keeps the keyboard focus
// after its save-image dialog closes; minimised, it goes alone and leaves the
// main window on the screen.

#include "app/QxSettingsSections.h"
#include "app/render/QxRenderImageView.h"
#include "tests/app/render/render_startup_support.h"
#include "tests/app/window_manager_support.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using windowManager::activate;
using windowManager::stackingPosition;

class ToolWindowRestartExclusiveDisplayTest : public RenderStartupFixture {
protected:
    bool startWindowManager() { return manager_.start(); }
    bool startWithTheRenderWindowShown() {
        std::filesystem::create_directories(std::filesystem::path(settingsFilePath()).parent_path());
        std::ofstream(settingsFilePath(), std::ios::binary)
            << "<?xml version=\"1.0\"?>\n<KalvenModeller><Version Major=\"2\" Minor=\"8\"/>"
               "<ApplicationState><RenderingWindowState show=\"true\" type=\"default\">"
               "<Position left=\"100\" right=\"600\" top=\"100\" bottom=\"500\"/>"
               "</RenderingWindowState><RenderingSetting></RenderingSetting>"
               "</ApplicationState></KalvenModeller>\n";
        if (!start())
            return false;
        const bool shown = endToEnd::processEventsUntil([this] {
            return window->isVisible() && stackingPosition(frame()) >= 0 &&
                   stackingPosition(*window) > stackingPosition(frame());
        });
        // What the start-up still asks of the manager (windows mapped
        // again, focus handed on) is done before the test acts.
        endToEnd::processEventsUntil([] { return false; }, 1500);
        if (!shown)
            ADD_FAILURE() << "render window visible " << window->isVisible() << ", at "
                          << stackingPosition(*window) << ", main window at "
                          << stackingPosition(frame());
        return shown && bothManaged();
    }
    bool bothManaged() {
        return endToEnd::processEventsUntil(
            [this] { return stackingPosition(*window) >= 0 && stackingPosition(frame()) >= 0; });
    }
    windowManager::Openbox manager_;
};

// Whether the manager has iconified the window (_NET_WM_STATE_HIDDEN).
bool iconified(const QWidget& window) {
    xcb_connection_t* c = windowManager::connection();
    const xcb_atom_t hidden = windowManager::atom("_NET_WM_STATE_HIDDEN");
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(c, 0, static_cast<xcb_window_t>(window.winId()),
                         windowManager::atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 0, 64);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
    bool found = false;
    if (reply != nullptr && reply->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / 4;
        for (int i = 0; i < count; ++i)
            found = found || atoms[i] == hidden;
    }
    std::free(reply);
    return found;
}

TEST_F(ToolWindowRestartExclusiveDisplayTest, TheRestoredRenderWindowStaysAboveTheMainWindow) {
    ASSERT_TRUE(startWindowManager()) << "openbox did not start";
    ASSERT_TRUE(startWithTheRenderWindowShown());
    EXPECT_EQ(window->windowType(), Qt::Tool);
    EXPECT_EQ(window->windowHandle()->transientParent(), frame().windowHandle());

    ASSERT_TRUE(activate(frame()));
    // The manager restacks as it activates; the list follows.
    endToEnd::processEventsUntil(
        [this] { return stackingPosition(*window) < stackingPosition(frame()); }, 2000);
    ASSERT_TRUE(bothManaged());
    EXPECT_GT(stackingPosition(*window), stackingPosition(frame()))
        << "the render window fell behind the main window";

    // The environment settings, a dialog of the main window, open above both
    // and leave the render window above the main window.
    int renderWhileOpen = -1;
    int mainWhileOpen = -1;
    QTimer watcher;
    watcher.setInterval(20);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || QApplication::activeWindow() != dialog)
            return;
        endToEnd::processEventsUntil(
            [this] { return stackingPosition(*window) < stackingPosition(frame()); }, 1000);
        bothManaged();
        renderWhileOpen = stackingPosition(*window);
        mainWhileOpen = stackingPosition(frame());
        dialog->reject();
    });
    watcher.start();
    frame().OnCommand(33150);
    watcher.stop();
    ASSERT_GE(mainWhileOpen, 0) << "the settings did not open";
    EXPECT_GT(renderWhileOpen, mainWhileOpen) << "the settings pushed the render window behind";
}

TEST_F(ToolWindowRestartExclusiveDisplayTest, TheMinimisedRenderWindowLeavesTheMainWindowShown) {
    ASSERT_TRUE(startWindowManager()) << "openbox did not start";
    ASSERT_TRUE(startWithTheRenderWindowShown());
    ASSERT_TRUE(activate(*window));

    // As its title bar's minimise button does: the manager is asked to
    // iconify the window.
    window->showMinimized();
    ASSERT_TRUE(endToEnd::processEventsUntil([this] { return iconified(*window); }))
        << "the manager did not minimise the render window";
    // Iconifying the owner would follow at once; it must not come.
    endToEnd::processEventsUntil([this] { return iconified(frame()); }, 1500);
    EXPECT_FALSE(iconified(frame())) << "the main window was minimised with the render window";
    EXPECT_FALSE(frame().isMinimized());
    EXPECT_GE(stackingPosition(frame()), 0);

    // Shown again, it is above the main window as before.
    window->showNormal();
    ASSERT_TRUE(endToEnd::processEventsUntil([this] { return !iconified(*window); }));
    ASSERT_TRUE(activate(frame()));
    endToEnd::processEventsUntil(
        [this] { return stackingPosition(*window) < stackingPosition(frame()); }, 2000);
    ASSERT_TRUE(bothManaged());
    EXPECT_GT(stackingPosition(*window), stackingPosition(frame()));
}

TEST_F(ToolWindowRestartExclusiveDisplayTest, TheRenderWindowKeepsTheFocusAfterItsSaveImageDialog) {
    ASSERT_TRUE(startWindowManager()) << "openbox did not start";
    ASSERT_TRUE(startWithTheRenderWindowShown());
    ASSERT_TRUE(activate(*window));
    auto* view = window->findChild<QxRenderImageView*>();
    ASSERT_NE(view, nullptr);
    view->setFocus();
    ASSERT_TRUE(endToEnd::processEventsUntil([view] { return view->hasFocus(); }, 10000));

    // The real dialog, closed once the manager has given it the focus.
    bool shown = false;
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&shown] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog != nullptr && QApplication::activeWindow() == dialog) {
            shown = true;
            dialog->reject();
        }
    });
    closer.start();
    window->runCommand(QxRenderWndFrame::saveImageCommand);
    closer.stop();
    ASSERT_TRUE(shown);

    // The manager hands the focus on as it unmaps the dialog, before or after
    // it takes the window's own request for the focus: the window must end
    // up active, and stay so once the manager has done both.
    endToEnd::processEventsUntil(
        [this, view] { return QApplication::activeWindow() == window && view->hasFocus(); }, 10000);
    endToEnd::processEventsUntil(
        [this, view] { return QApplication::activeWindow() != window || !view->hasFocus(); }, 1500);
    EXPECT_EQ(QApplication::activeWindow(), window) << "the main window took the focus";
    EXPECT_TRUE(view->hasFocus());
}

} // namespace
