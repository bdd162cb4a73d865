#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

// A folder of this process's own under the system's temporary folder,
// `name-<process id>`, made when missing and removed with everything in it
// when the program ends. Two benchmark programs run side by side (a before
// and an after build, or two users) then never read each other's
// half-written input files.
inline std::filesystem::path benchTempFolder(const std::string& name) {
    struct Made {
        std::mutex lock;
        std::vector<std::filesystem::path> folders;
        ~Made() {
            for (const std::filesystem::path& folder : folders) {
                std::error_code ignored;
                std::filesystem::remove_all(folder, ignored);
            }
        }
    };
    static Made made;
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    const std::lock_guard<std::mutex> hold(made.lock);
    if (std::filesystem::create_directories(path))
        made.folders.push_back(path);
    return path;
}

// A folder of one benchmark's own, made from `pattern` (a path ending in
// XXXXXX, which mkdtemp fills in) and removed with everything in it when the
// object goes. The path stays empty when the folder cannot be made.
class BenchScratchFolder {
public:
    explicit BenchScratchFolder(std::string pattern) {
        if (mkdtemp(pattern.data()) != nullptr)
            path = std::move(pattern);
    }
    BenchScratchFolder(const BenchScratchFolder&) = delete;
    BenchScratchFolder& operator=(const BenchScratchFolder&) = delete;
    ~BenchScratchFolder() {
        if (!path.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    }

    std::string path;
};
