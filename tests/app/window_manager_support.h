#pragma once
// A real window manager (openbox, from scripts/install-deps.sh) on the test's
// own display, and what it says about the windows: the stacking order of
// its clients. Only for ...ExclusiveDisplayTest suites: the manager takes
// the focus and stacks every window of the display.

#include "tests/app/end_to_end_support.h"

#include <QApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace windowManager {

inline xcb_connection_t* connection() {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

inline xcb_atom_t atom(const char* name) {
    xcb_connection_t* c = connection();
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t value = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return value;
}

// The windows of a window-list property of the root window, bottom first,
// as the server's reply holds them.
class RootWindowList {
public:
    explicit RootWindowList(const char* property) {
        xcb_connection_t* c = connection();
        if (c == nullptr)
            return;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        const xcb_get_property_cookie_t cookie =
            xcb_get_property(c, 0, root, atom(property), XCB_ATOM_WINDOW, 0, 1024);
        reply_.reset(xcb_get_property_reply(c, cookie, nullptr));
        if (reply_ != nullptr && reply_->format == 32) {
            windows_ = static_cast<const xcb_window_t*>(xcb_get_property_value(reply_.get()));
            count_ = static_cast<std::size_t>(xcb_get_property_value_length(reply_.get())) / 4;
        }
    }
    bool empty() const { return count_ == 0; }
    // The window's place in the list, -1 when it is not listed.
    int find(xcb_window_t window) const {
        for (std::size_t i = 0; i < count_; ++i)
            if (windows_[i] == window)
                return static_cast<int>(i);
        return -1;
    }

private:
    struct FreeReply {
        void operator()(xcb_get_property_reply_t* reply) const { std::free(reply); }
    };
    std::unique_ptr<xcb_get_property_reply_t, FreeReply> reply_;
    const xcb_window_t* windows_ = nullptr;
    std::size_t count_ = 0;
};

// The window's place in the manager's stacking list (0 at the bottom); -1
// when the manager does not manage it.
inline int stackingPosition(const QWidget& window) {
    return RootWindowList("_NET_CLIENT_LIST_STACKING")
        .find(static_cast<xcb_window_t>(window.winId()));
}

// What the server says of a window, for a failure's message: its map state
// (0 unmapped, 1 unviewable, 2 viewable), whether it is override-redirect,
// and its WM_TRANSIENT_FOR.
inline std::string describeWindow(const QWidget& window) {
    xcb_connection_t* c = connection();
    if (c == nullptr)
        return "no connection";
    const auto id = static_cast<xcb_window_t>(window.winId());
    std::string text = "window " + std::to_string(id);
    if (xcb_get_window_attributes_reply_t* attributes =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr)) {
        text += " map state " + std::to_string(attributes->map_state) + " override " +
                std::to_string(attributes->override_redirect);
        std::free(attributes);
    }
    if (xcb_get_property_reply_t* reply = xcb_get_property_reply(
            c, xcb_get_property(c, 0, id, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1),
            nullptr)) {
        if (xcb_get_property_value_length(reply) == 4)
            text += " transient for " +
                    std::to_string(*static_cast<const xcb_window_t*>(xcb_get_property_value(reply)));
        std::free(reply);
    }
    if (const QWindow* handle = window.windowHandle())
        text += std::string(" handle visible ") + (handle->isVisible() ? "1" : "0") +
                " exposed " + (handle->isExposed() ? "1" : "0");
    return text;
}

// Asks the manager to activate the window, as a click on it does; again
// while a window the start-up maps takes the focus first.
inline bool activate(QWidget& target) {
    for (int attempt = 0; attempt < 50; ++attempt) {
        target.activateWindow();
        if (endToEnd::processEventsUntil(
                [&target] { return QApplication::activeWindow() == &target; }, 200))
            return true;
    }
    return false;
}

// Openbox for the life of the object.
class Openbox {
public:
    Openbox() = default;
    Openbox(const Openbox&) = delete;
    Openbox& operator=(const Openbox&) = delete;
    // Gone before the next test's manager starts: a manager still running
    // would make that one give up at once.
    ~Openbox() {
        process_.terminate();
        if (!process_.waitForFinished(60000)) {
            process_.kill();
            process_.waitForFinished(-1);
        }
    }
    // True once this manager runs on the display: the check window it
    // makes, not one an earlier manager left on the root window.
    bool start() {
        if (xcb_connection_t* c = connection()) {
            const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
            xcb_delete_property(c, root, atom("_NET_SUPPORTING_WM_CHECK"));
            xcb_flush(c);
        }
        process_.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        if (!process_.waitForStarted(10000))
            return false;
        return endToEnd::processEventsUntil([this] {
            return process_.state() == QProcess::Running &&
                   !RootWindowList("_NET_SUPPORTING_WM_CHECK").empty();
        });
    }

    bool running() const { return process_.state() == QProcess::Running; }

private:
    QProcess process_;
};

} // namespace windowManager
