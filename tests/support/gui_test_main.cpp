// Entry point of every GUI test program. Points HOME and the XDG folders
// (XDG_RUNTIME_DIR included) at a private temporary folder before the
// QApplication starts, so that neither the tests nor Qt touch the user's
// files, then keeps one QApplication alive for the whole run.
#include <gtest/gtest.h>

#include <QApplication>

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
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
