#pragma once
// Points HOME and the XDG folders (XDG_RUNTIME_DIR included) at a fresh
// temporary folder for the life of the object, so that no test reads or writes
// the user's files. Removes the folder afterwards.
//
// A death test run in the "threadsafe" style starts the test program again
// and ends it with _exit, so a folder of its own would outlive it: that
// process keeps the folders of the test that started it, already in its
// environment (inheritsPrivateHome).

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

// Whether this process is a death test's run of the program (the flag GoogleTest
// gives it), whose HOME and XDG folders are its parent's private ones.
inline bool inheritsPrivateHome(int argc, char** argv) {
    static constexpr char flag[] = "--gtest_internal_run_death_test";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], flag, sizeof flag - 1) == 0) {
            return true;
        }
    }
    return false;
}

class PrivateHome {
public:
    // keep: leave the environment as it is and make no folder.
    explicit PrivateHome(bool keep = false) {
        if (keep) {
            return;
        }
        std::string pattern = (std::filesystem::temp_directory_path() / "km-test-XXXXXX").string();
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
