#pragma once
// Shared pieces of the plug-in host's tests: plug-in folders in a temporary
// folder, the fixture plug-ins (built beside this program) copied into them,
// and looks into the system's loader.

#include "figures/materials/QxPluginRegistry.h"
#include "materials/plugins/QxPluginFolders.h"
#include "materials/plugins/QxPluginLoader.h"
#include "materials/plugins/QxPluginWaitCursor.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

// The built fixture plug-in `name` (e.g. "valid.kfm").
inline std::string fixturePluginPath(const std::string& name) {
    return std::string(KM_FIXTURE_PLUGIN_DIR) + "/" + name;
}

// Whether the system's loader holds the file (RTLD_NOLOAD loads nothing).
inline bool isLibraryLoaded(const std::string& path) {
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (library == nullptr) {
        return false;
    }
    dlclose(library);
    return true;
}

// An export of a loaded fixture, cast to its type.
template <class Function> Function fixtureExport(QxPluginModuleHandle module, const char* name) {
    return reinterpret_cast<Function>(dlsym(const_cast<void*>(module), name));
}

// Calls of the wait-cursor hook: scans started and finished.
inline std::atomic<int> pluginCursorBusyCalls{0};
inline std::atomic<int> pluginCursorIdleCalls{0};
inline void countPluginCursor(bool busy) {
    (busy ? pluginCursorBusyCalls : pluginCursorIdleCalls)++;
}

// Empty plug-in folders in a temporary folder, installed with the scanner;
// the registry starts and ends empty (every library closed).
class PluginFolderTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "km-plugins-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        folders.programMaterials = (root / "program/FunctionalMaterials/").string();
        folders.programBackgrounds = (root / "program/FunctionalBackgrounds/").string();
        folders.userMaterials = (root / "user/KalvenModeller/FunctionalMaterials/").string();
        for (const std::string& folder :
             {folders.programMaterials, folders.programBackgrounds, folders.userMaterials}) {
            std::filesystem::create_directories(folder);
        }
        QxPluginRegistry::instance().clear();
        setPluginFolders(folders);
        installPluginScanner();
        pluginCursorBusyCalls = 0;
        pluginCursorIdleCalls = 0;
        setPluginWaitCursorHook(&countPluginCursor);
    }

    void TearDown() override {
        QxPluginRegistry::instance().clear();
        QxPluginRegistry::instance().setScanner({});
        setPluginWaitCursorHook(nullptr);
        setPluginFolders({});
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    // Copies fixture `name` into `folder` as `as` (its own file, so the
    // system's loader sees a library of its own); the new path.
    std::string install(const std::string& name, const std::string& folder,
                        const std::string& as = {}) {
        const std::string path = folder + (as.empty() ? name : as);
        std::filesystem::copy_file(fixturePluginPath(name), path,
                                   std::filesystem::copy_options::overwrite_existing);
        return path;
    }

    std::filesystem::path root;
    QxPluginFolders folders;
};
