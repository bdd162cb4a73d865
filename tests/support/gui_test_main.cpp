// Entry point of every GUI test program. Points HOME and the XDG folders
// (XDG_RUNTIME_DIR included) at a private temporary folder before the
// QApplication starts, so that neither the tests nor Qt touch the user's
// files, moves the tests that need a display of their own to it, waits until
// the display accepts connections, then keeps one QApplication alive for the
// whole run.
#include <gtest/gtest.h>

#include "tests/common/private_home.h"
#include "tests/support/exclusive_display.h"

#include <QApplication>
#include <QSettings>
#include <QString>

#include <dlfcn.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace {

// Mesa's GLX library and its software driver keep a few process-wide
// allocations. When a test closes the last GL display, libglvnd unloads them,
// and LeakSanitizer then reports those allocations from an "unknown module"
// that no suppression can name. Loading both once, never to be unloaded,
// keeps them mapped (and their allocations attributable) until the process
// ends.
void pinSoftwareGLDriver() {
    ::dlopen("libGLX_mesa.so.0", RTLD_NOW | RTLD_NODELETE);
    for (const char* path : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                             "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so",
                             "/usr/lib64/dri/swrast_dri.so", "/usr/lib/dri/swrast_dri.so"}) {
        if (::dlopen(path, RTLD_NOW | RTLD_NODELETE) != nullptr) {
            return;
        }
    }
}

bool processHasThreadNamed(const std::string& name) {
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::ifstream comm(task.path() / "comm");
        std::string taskName;
        if (std::getline(comm, taskName) && taskName == name) {
            return true;
        }
    }
    return false;
}

// Qt's D-Bus thread (the accessibility bridge starts it) is detached:
// QThread::wait() in its manager's destructor returns before the thread has
// run its thread-local destructors, the last of which frees the thread's data.
// LeakSanitizer checks at exit and no longer scans a thread that is ending,
// so on a loaded machine that data was now and then reported as leaked. Run
// from atexit, registered before the QApplication exists and so after Qt's
// D-Bus manager has been destroyed, this waits until the thread has gone.
void waitForQtDBusThreadToEnd() {
    // Linux keeps 15 characters of a thread's name: Qt names it after the class.
    const std::string name = "QDBusConnection";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (processHasThreadNamed(name) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// An Xvfb started without -noreset (xvfb-run's default) resets whenever its
// last client leaves and refuses the connections that arrive meanwhile; Qt's
// xcb platform then aborts the program before any test runs. With short test
// programs starting and ending in parallel on one server, now and then one
// started just then. This waits until the display accepts a connection, and
// the caller holds that connection while the QApplication connects, so that
// the server has a client and cannot start another reset in between.
struct DisplayConnectionCloser {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using HeldDisplayConnection = std::unique_ptr<xcb_connection_t, DisplayConnectionCloser>;

HeldDisplayConnection waitForTheDisplay() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const char* display = std::getenv("DISPLAY");
    if (platform == nullptr || std::string_view(platform).substr(0, 3) != "xcb" ||
        display == nullptr || *display == '\0') {
        return {};
    }
    // A reset takes milliseconds; a display that refuses for this long is not
    // resetting, and Qt reports it as usual.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        HeldDisplayConnection connection(xcb_connect(nullptr, nullptr));
        if (xcb_connection_has_error(connection.get()) == 0 ||
            std::chrono::steady_clock::now() >= deadline) {
            return connection;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace

int main(int argc, char** argv) {
    // The folders must exist before QApplication reads the environment, and
    // outlive it.
    PrivateHome home(inheritsPrivateHome(argc, argv));
    ::testing::InitGoogleTest(&argc, argv);
    // An xcb display is what the test command provides (xvfb-run); keep an
    // explicit choice (e.g. offscreen) when one is given.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    }
    // The accessibility bridge looks for a session bus when a window is shown;
    // under xvfb-run there is none, and the lookup can block a test.
    ::setenv("NO_AT_BRIDGE", "1", 1);
    ::setenv("QT_ACCESSIBILITY", "0", 1);
    // The xcb platform makes the bridge all the same, and it asks D-Bus for the
    // session bus. Without an address libdbus forks to run "dbus-launch" from
    // D-Bus's thread, which a short test can outlive: LeakSanitizer then reports
    // that thread's objects at exit. An address that names no socket fails at once.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr) {
        const std::string noBus = std::string("unix:path=") + runtime + "/no-session-bus";
        ::setenv("DBUS_SESSION_BUS_ADDRESS", noBus.c_str(), 1);
    }
    // Tests that need the display to themselves run on a server of their own.
    ExclusiveDisplay exclusive;
    if (const std::string refused = exclusive.startWhenMarked(); !refused.empty()) {
        std::fprintf(stderr, "%s\n", refused.c_str());
        return EXIT_FAILURE;
    }
    pinSoftwareGLDriver();
    std::atexit(waitForQtDBusThreadToEnd);
    HeldDisplayConnection display = waitForTheDisplay();
    QApplication app(argc, argv);
    display.reset();
    // Qt's own settings (the file dialogs' among them) take their folder once
    // per process, from the environment of the first use: a test that points
    // XDG_CONFIG_HOME at a folder of its own, gone when it ends, would have
    // Qt write there again later. They stay in the private home instead,
    // which outlives the application.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr) {
        for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
            QSettings::setPath(format, QSettings::UserScope, QString::fromLocal8Bit(config));
        }
    }
    guardTheSharedDisplay();
    return RUN_ALL_TESTS();
}
