// Entry point of every GUI test program. Points HOME and the XDG folders
// (XDG_RUNTIME_DIR included) at a private temporary folder before the
// QApplication starts, so that neither the tests nor Qt touch the user's
// files, then keeps one QApplication alive for the whole run.
#include <gtest/gtest.h>

#include <QApplication>

#include <xcb/xcb.h>

#include <chrono>
#include <thread>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

class PrivateHome {
public:
    PrivateHome() {
        std::string pattern = (std::filesystem::temp_directory_path() / "km-gui-test-XXXXXX").string();
        if (char* made = ::mkdtemp(pattern.data())) {
            root_ = made;
        }
        if (root_.empty()) {
            return;
        }
        const std::filesystem::path config = root_ / ".config";
        const std::filesystem::path data = root_ / ".local/share";
        const std::filesystem::path cache = root_ / ".cache";
        const std::filesystem::path runtime = root_ / "runtime";
        for (const auto& dir : {config, data, cache, runtime}) {
            std::filesystem::create_directories(dir);
        }
        // Qt refuses a runtime folder that others may read.
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace);
        ::setenv("HOME", root_.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        ::setenv("XDG_DATA_HOME", data.c_str(), 1);
        ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }

    ~PrivateHome() {
        if (!root_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(root_, ignored);
        }
    }

    PrivateHome(const PrivateHome&) = delete;
    PrivateHome& operator=(const PrivateHome&) = delete;

private:
    std::filesystem::path root_;
};

// Waits until the X server accepts a connection. A freshly started or heavily
// loaded Xvfb can refuse the first attempts, and Qt gives up after one.
void waitForDisplay() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (std::getenv("DISPLAY") == nullptr || (platform && std::string(platform) != "xcb")) {
        return;
    }
    for (int attempt = 0; attempt < 40; ++attempt) {
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        const bool ok = xcb_connection_has_error(connection) == 0;
        xcb_disconnect(connection);
        if (ok) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
}

} // namespace

int main(int argc, char** argv) {
    // The folders must exist before QApplication reads the environment, and
    // outlive it.
    PrivateHome home;
    ::testing::InitGoogleTest(&argc, argv);
    // An xcb display is what the test command provides (xvfb-run); keep an
    // explicit choice (e.g. offscreen) when one is given.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    }
    waitForDisplay();
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
