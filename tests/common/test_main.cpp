// Entry point of every test program. Points HOME and the XDG folders at a
// private temporary folder so that no test reads or writes the user's files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

class PrivateHome : public ::testing::Environment {
public:
    PrivateHome() {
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
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace);
        ::setenv("HOME", root_.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        ::setenv("XDG_DATA_HOME", data.c_str(), 1);
        ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }

    ~PrivateHome() override {
        if (!root_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(root_, ignored);
        }
    }

private:
    std::filesystem::path root_;
};

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Registered before the tests run so that the variables are set even for
    // code that reads them in test-fixture constructors.
    ::testing::AddGlobalTestEnvironment(new PrivateHome);
    return RUN_ALL_TESTS();
}
