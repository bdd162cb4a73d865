// The render window shown again at start-up under a real window manager
// (openbox on the test's own display): it stays above the main window when
// the main window is activated, as a click on its menu does, and keeps the
// keyboard focus after its save-image dialog closes.

#include "app/QxSettingsSections.h"
#include "app/render/QxRenderImageView.h"
#include "tests/app/render/render_startup_support.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QProcess>
#include <QTimer>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

xcb_connection_t* connection() {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_atom_t atom(const char* name) {
    xcb_connection_t* c = connection();
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t value = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return value;
}

xcb_window_t rootWindow() {
    return xcb_setup_roots_iterator(xcb_get_setup(connection())).data->root;
}

// The windows of a window-list property of the root window, bottom first.
std::vector<xcb_window_t> rootWindowList(const char* property) {
    xcb_connection_t* c = connection();
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(c, 0, rootWindow(), atom(property), XCB_ATOM_WINDOW, 0, 1024);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
    std::vector<xcb_window_t> windows;
    if (reply != nullptr && reply->format == 32) {
        const auto* data = static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
        windows.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return windows;
}

// The window manager's frame holds the client; the stacking list names the
// clients themselves.
int stackingPosition(const QWidget& window) {
    const std::vector<xcb_window_t> stack = rootWindowList("_NET_CLIENT_LIST_STACKING");
    const auto id = static_cast<xcb_window_t>(window.winId());
    for (std::size_t i = 0; i < stack.size(); ++i)
        if (stack[i] == id)
            return static_cast<int>(i);
    return -1;
}

bool windowManagerRuns() {
    return !rootWindowList("_NET_SUPPORTING_WM_CHECK").empty();
}

class ToolWindowRestartExclusiveDisplayTest : public RenderStartupFixture {
protected:
    ~ToolWindowRestartExclusiveDisplayTest() override {
        manager_.terminate();
        manager_.waitForFinished(5000);
    }
    // Openbox on this test's display (scripts/install-deps.sh installs it).
    bool startWindowManager() {
        manager_.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        if (!manager_.waitForStarted(10000))
            return false;
        return endToEnd::processEventsUntil([] { return windowManagerRuns(); }, 20000);
    }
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
        return endToEnd::processEventsUntil([this] {
            return window->isVisible() && stackingPosition(*window) >= 0 &&
                   stackingPosition(frame()) >= 0;
        });
    }
    // Asks the window manager to activate the window, as a click on it does;
    // again while a window the start-up maps takes the focus first.
    static bool activate(QWidget& target) {
        for (int attempt = 0; attempt < 50; ++attempt) {
            target.activateWindow();
            if (endToEnd::processEventsUntil(
                    [&target] { return QApplication::activeWindow() == &target; }, 200))
                return true;
        }
        return false;
    }

    QProcess manager_;
};

TEST_F(ToolWindowRestartExclusiveDisplayTest, TheRestoredRenderWindowStaysAboveTheMainWindow) {
    ASSERT_TRUE(startWindowManager()) << "openbox did not start";
    ASSERT_TRUE(startWithTheRenderWindowShown());
    EXPECT_EQ(window->windowType(), Qt::Tool);
    EXPECT_EQ(window->windowHandle()->transientParent(), frame().windowHandle());
    EXPECT_GT(stackingPosition(*window), stackingPosition(frame()));

    ASSERT_TRUE(activate(frame()));
    // The manager restacks as it activates; the list follows.
    endToEnd::processEventsUntil(
        [this] { return stackingPosition(*window) < stackingPosition(frame()); }, 2000);
    EXPECT_GT(stackingPosition(*window), stackingPosition(frame()))
        << "the render window fell behind the main window";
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

    // The manager hands the focus on as it unmaps the dialog: give it the
    // while to do so.
    endToEnd::processEventsUntil([] { return QApplication::activeWindow() != nullptr; }, 10000);
    endToEnd::processEventsUntil(
        [this, view] { return QApplication::activeWindow() != window || !view->hasFocus(); }, 1500);
    EXPECT_EQ(QApplication::activeWindow(), window) << "the main window took the focus";
    EXPECT_TRUE(view->hasFocus());
}

} // namespace
